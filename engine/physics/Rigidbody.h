#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace rr {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

// How AddForce's vector is read.
enum class ForceMode {
    Force,          // newtons: velocity changes by force·step/mass at the next step
    Impulse,        // newton-seconds: by impulse/mass at the next step
    VelocityChange, // metres per second, whatever the mass
    Acceleration,   // metres per second², whatever the mass
};

// Makes its object (and the colliders on it and below it) one rigid body.
// Kinematic: moved only by its Transform, pushes dynamic bodies, feels no
// force. Dynamic: simulated; the world writes its pose back to the Transform
// after each step, and a Transform moved by game code teleports it. The
// set-up fields are read at every step, so switching kinematic ↔ dynamic or
// changing mass or gravity at run time takes effect at the next step.
// A disabled Rigidbody is no body at all: its colliders count as static.
class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    Rigidbody();
    // Copies set-up fields only: a clone starts unregistered and at rest.
    Rigidbody(const Rigidbody& other);
    // Leaves the world silently (scene teardown runs no callbacks).
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f; // kilograms; values ≤ 0 are clamped to a tiny mass (logged)

    // Velocity of the centre of mass, metres per second. A body not being
    // simulated (kinematic, or dynamic before its first step) reports the last
    // value set; a dynamic body starts its simulation from it.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    // Radians per second about world axes; same rules as Velocity.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);

    // Forces are collected and applied at the next physics step; they have no
    // effect on a kinematic or unregistered body.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // As AddForce, at a world point: an off-centre point adds spin.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // Explosion at position: nothing if the body's volume is farther than
    // radius (radius 0: no limit); otherwise a force of magnitude
    // force·(1 − d/radius), d the distance from position to the nearest point
    // of the body's colliders (the centre of mass, d = 0, when position is
    // inside one), directed from position − upwardsModifier·up to that point
    // and applied there.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // True while the simulation has put this dynamic body to sleep (at rest).
    bool IsSleeping() const;
    // World centre of mass: the volume-weighted centre of its solid colliders,
    // or its object's position when it has none.
    glm::vec3 WorldCenterOfMass() const;
    // The world this body is registered with; nullptr while inert.
    PhysicsWorld* World() const { return mWorld; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    struct PendingForce {
        glm::vec3 vector;     // force (N) or impulse (N·s), world axes
        glm::vec3 localPoint; // application point in the body object's frame
        bool atPoint;         // false: through the centre of mass
        bool impulse;
    };

    bool Simulated() const;
    // position: world application point, or nullptr for the centre of mass.
    void Queue(glm::vec3 force, const glm::vec3* position, ForceMode mode);

    PhysicsWorld* mWorld = nullptr;
    std::uint32_t mSlot = 0; // index into the world's body table
    std::unique_ptr<detail::BodyState> mState;
    glm::vec3 mVelocity{0.0f};
    glm::vec3 mAngularVelocity{0.0f};
    std::vector<PendingForce> mPending;
    bool mWarnedMass = false;
};

} // namespace rr
