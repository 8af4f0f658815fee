#pragma once

// Private to engine/physics: the Bullet side of a Rigidbody, and the value
// conversions between glm and Bullet. Nothing outside this folder includes it.

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace rr::detail {

inline btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// One solid collider inside a body's compound shape, in the body object's frame.
struct BodyChild {
    std::uint32_t serial = 0; // the collider's registration serial
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};
};

struct BodyState {
    BodyState() : body(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &emptyShape)) {}
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;

    btEmptyShape emptyShape; // a body without solid colliders touches nothing
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    btRigidBody body;

    // As built into Bullet; a rebuild happens when the wanted state differs.
    std::vector<BodyChild> children;
    btTransform principal = btTransform::getIdentity(); // body frame → centre-of-mass frame
    bool built = false;
    bool inWorld = false;
    bool kinematic = true;
    bool gravity = true;
    float mass = 0.0f;

    // This step's wanted state, gathered from the colliders.
    std::vector<BodyChild> wanted;
    glm::vec3 position{0.0f}; // the object's world pose at the start of the step
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The pose last written to the Transform, as read back: a Transform that
    // no longer shows it was moved by game code.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
};

} // namespace rr::detail
