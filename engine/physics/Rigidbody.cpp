/*
 * Ties one game object's body to the current physics world and turns calls from game code into
 * input for Bullet. A non-null mWorld marks a registered body, and enabling or disabling the
 * component changes that registration. Velocities reach Bullet at once while the body is simulated
 * and otherwise rest in cached fields. Forces take another path: they all end in Queue, which
 * appends them to mPending for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace rr {

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other), isKinematic(other.isKinematic), useGravity(other.useGravity),
      mass(other.mass) {}

Rigidbody::~Rigidbody() {
    if (mWorld != nullptr) {
        mWorld->Unregister(*this);
    }
}

void Rigidbody::OnEnable() {
    if (mWorld != nullptr) {
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Register(*this);
    } else {
        PhysicsWorld::WarnNoWorld("Rigidbody on '" + GetGameObject().Path() + "'");
    }
}

void Rigidbody::OnDisable() {
    if (mWorld != nullptr) {
        mWorld->Unregister(*this);
    }
}

bool Rigidbody::Simulated() const {
    return mState && mState->inWorld && !mState->kinematic;
}

glm::vec3 Rigidbody::Velocity() const {
    return Simulated() ? detail::ToGlm(mState->body.getLinearVelocity()) : mVelocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    mVelocity = velocity;
    if (Simulated()) {
        mState->body.setLinearVelocity(detail::ToBullet(velocity));
        // Setting a velocity does not wake a Bullet body, so without this a sleeping one would
        // stay put.
        mState->body.activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return Simulated() ? detail::ToGlm(mState->body.getAngularVelocity()) : mAngularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    mAngularVelocity = velocity;
    if (Simulated()) {
        mState->body.setAngularVelocity(detail::ToBullet(velocity));
        mState->body.activate(true);
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    Queue(force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    Queue(force, &position, mode);
}

void Rigidbody::Queue(glm::vec3 force, const glm::vec3* position, ForceMode mode) {
    if (isKinematic || mWorld == nullptr) {
        return;
    }
    // The world warns about a bad mass at the step; here it only scales.
    const float effectiveMass = std::max(mass, 1e-4f);
    // These modes ignore mass, so it is multiplied in to cancel the later division: a
    // VelocityChange of 3 on mass 2 is queued as an impulse of 6.
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    PendingForce pending{perMass ? force * effectiveMass : force, glm::vec3(0.0f), position != nullptr,
                         mode == ForceMode::Impulse || mode == ForceMode::VelocityChange};
    if (position != nullptr) {
        const Transform& transform = GetTransform();
        // Stored in the object's frame, so the point follows the object if its Transform changes
        // before the step.
        pending.localPoint = glm::conjugate(transform.Rotation()) * (*position - transform.Position());
    }
    mPending.push_back(pending);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic || mWorld == nullptr) {
        return;
    }
    glm::vec3 nearest(0.0f);
    bool inside = false;
    if (!mWorld->NearestPointOfBody(*this, position, nearest, inside) || inside) {
        nearest = WorldCenterOfMass();
    }
    const float distance = inside ? 0.0f : glm::distance(position, nearest);
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // Falls off linearly to zero at the radius: force 100, radius 10 and distance 4 give 60.
    const float magnitude = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // upwardsModifier lowers the origin for direction only, not for falloff: a point 3 m to the
    // side with a modifier of 4 gives (3, 4, 0), a push tilted upwards.
    const glm::vec3 direction = nearest - (position - upwardsModifier * glm::vec3(0.0f, 1.0f, 0.0f));
    const float length = glm::length(direction);
    // The negated test also returns on a NaN length.
    if (!(length > 1e-6f)) {
        return; // no direction to push in
    }
    AddForceAtPosition(direction * (magnitude / length), nearest, mode);
}

bool Rigidbody::IsSleeping() const {
    return Simulated() && mState->body.getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return mWorld != nullptr ? mWorld->CenterOfMass(*this) : GetTransform().Position();
}

} // namespace rr
