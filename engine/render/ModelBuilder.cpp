/*
 * Places parts in model space and merges them into one growing mesh that Build hands over. A pose
 * becomes a matrix first, so both Add overloads end in the same append; Placed uses that matrix
 * too but touches no builder state.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/scene/Angles.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace rr {

glm::mat4 PartPose::Matrix() const {
    // Scaling the rotation's columns equals rotation times scale, so scale acts along the part's
    // own axes.
    glm::mat4 matrix = glm::mat4_cast(Angles::EulerToQuat(eulerDegrees));
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = glm::vec4(position, 1.0f);
    return matrix;
}

ModelBuilder& ModelBuilder::Add(const MeshData& part, const glm::mat4& transform, glm::vec4 tint) {
    mMesh.Append(part, transform, tint);
    ++mParts;
    return *this;
}

ModelBuilder& ModelBuilder::Add(const MeshData& part, const Pose& pose, glm::vec4 tint) {
    return Add(part, pose.Matrix(), tint);
}

MeshData ModelBuilder::Placed(const MeshData& part, const Pose& pose,
                              std::initializer_list<glm::vec3> hidden) {
    MeshData moved;
    moved.Append(part, pose.Matrix());
    MeshData kept;
    constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> remap(moved.vertices.size(), kUnused);
    for (std::size_t i = 0; i + 2 < moved.indices.size(); i += 3) {
        glm::vec3 normal(0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            normal += moved.vertices[moved.indices[i + k]].normal;
        }
        normal = glm::normalize(normal);
        bool seen = true;
        for (const glm::vec3 away : hidden) {
            // Normals are already posed, so hidden holds unit directions in model space. 0.6 is
            // the cosine of about 53 degrees: against (0, -1, 0) a bottom face gives 1 and goes, a
            // side gives 0 and stays.
            seen = seen && glm::dot(normal, away) <= 0.6f;
        }
        if (!seen) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t& index = remap[moved.indices[i + k]];
            // First use copies the vertex, later uses share it: kept triangles 4,5,6 and 4,6,7
            // become 0,1,2 and 0,2,3.
            if (index == kUnused) {
                index = static_cast<std::uint32_t>(kept.vertices.size());
                kept.vertices.push_back(moved.vertices[moved.indices[i + k]]);
            }
            kept.indices.push_back(index);
        }
    }
    return kept;
}

MeshData ModelBuilder::Build() {
    MeshData built = std::move(mMesh);
    // Appends grow the buffers geometrically; a finished model keeps only its size.
    built.vertices.shrink_to_fit();
    built.indices.shrink_to_fit();
    mMesh = MeshData{};
    mParts = 0;
    return built;
}

} // namespace rr
