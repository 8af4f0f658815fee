#include "engine/render/ModelBuilder.h"

#include "engine/scene/Angles.h"

#include <utility>

namespace rr {

glm::mat4 PartPose::Matrix() const {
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

MeshData ModelBuilder::Build() {
    MeshData built = std::move(mMesh);
    mMesh = MeshData{};
    mParts = 0;
    return built;
}

} // namespace rr
