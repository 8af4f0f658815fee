#pragma once

#include "engine/render/MeshData.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <initializer_list>

namespace rr {

// Where a part goes, in the model's own space: scale first, then Euler
// degrees (z, then x, then y, as Transform), then position.
struct PartPose {
    glm::vec3 position{0.0f};
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 Matrix() const;
};

// Merges coloured, placed parts into one mesh, so a whole model (a car is a
// body, a cabin, windows, wheels and lights) draws in one call:
//
//     ModelBuilder car;
//     car.Add(MeshLibrary::BevelledBox({0.8f, 0.3f, 1.9f}, 0.1f, 4), {.position = {0, 0.3f, 0}}, red);
//     car.Add(wheel, {.position = {0.37f, 0.17f, 0.6f}, .eulerDegrees = {0, 0, 90}});
//     MeshData mesh = car.Build();
//
// Parts are copied in, so they may be temporaries or shared between builders.
class ModelBuilder {
public:
    using Pose = PartPose;

    // Adds part moved by transform, its vertex colours multiplied by tint
    // (build parts white and tint them, or build them coloured and leave tint white).
    ModelBuilder& Add(const MeshData& part, const glm::mat4& transform, glm::vec4 tint = {1, 1, 1, 1});
    ModelBuilder& Add(const MeshData& part, const Pose& pose = {}, glm::vec4 tint = {1, 1, 1, 1});

    // part moved by pose without its triangles that turn towards one of
    // hidden (by less than about 50 degrees): the faces that lie against
    // another part or face the ground, which a camera above never sees. The
    // vertices left unused go too.
    static MeshData Placed(const MeshData& part, const Pose& pose,
                           std::initializer_list<glm::vec3> hidden = {});

    std::size_t PartCount() const { return mParts; }
    // The merge so far; stays valid until the next Add or Build.
    const MeshData& Mesh() const { return mMesh; }
    // Hands the merged mesh over and leaves the builder empty for reuse.
    MeshData Build();

private:
    MeshData mMesh;
    std::size_t mParts = 0;
};

} // namespace rr
