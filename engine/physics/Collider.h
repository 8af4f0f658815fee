#pragma once

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace rr {

class PhysicsWorld;
class Rigidbody;

// Base of the volumes the physics world knows. A collider registers with
// PhysicsWorld::Current() when it becomes enabled and active, and leaves it
// (ending its contacts with Exit) when it stops being so. It belongs to the
// Rigidbody on its own object or the nearest ancestor, if any; otherwise it is
// static. Its set-up fields are read at every physics step, so changing them
// at run time (resize, trigger ↔ solid) takes effect at the next step.
class Collider : public Component {
public:
    Collider() = default;
    // Copies set-up fields only: a clone starts unregistered.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}
    // Leaves the world silently (scene teardown runs no callbacks).
    ~Collider() override;

    // A trigger reports contacts and pushes nothing; a solid collider of a
    // dynamic body collides with other solid colliders and the ground.
    bool isTrigger = false;

    // The volume in world space from the current Transform; callable any time.
    virtual OrientedBox WorldBox() const = 0;
    // World-space axis-aligned bounds of WorldBox().
    rr::Bounds Bounds() const { return WorldBox().Aabb(); }

    // The Rigidbody that moves this collider: the nearest enabled Rigidbody on
    // this object or an ancestor; nullptr for a static collider. Cached by the
    // world and re-checked on each use, so a re-parent is seen at once.
    Rigidbody* AttachedRigidbody() const;
    // The world this collider is registered with; nullptr while inert.
    PhysicsWorld* World() const { return mWorld; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* mWorld = nullptr;
    std::uint32_t mProxy = 0; // index into the world's proxy table
};

} // namespace rr
