#pragma once

// Design note: the physics world and its trigger contacts.
//
// Requirements. The game's rules hang on exact trigger timelines: a car's box
// enters a road piece at a predictable step, touching volumes never meet, and
// removing a volume ends its contacts at once. Dynamic bodies (a car thrown by
// an explosion) need a real rigid-body solver. Game code sees only Collider,
// BoxCollider, Rigidbody and this class; Bullet stays behind them.
//
// One Step(dt), called by the frame loop after FixedUpdate:
//  1. Sync. Every collider's attached body is re-checked; kinematic bodies and
//     static solid colliders take their poses from their Transforms; a body
//     whose solid colliders, mass or mode changed is rebuilt (one compound
//     shape per body, centre of mass and inertia from its boxes by volume).
//  2. Simulate. btDiscreteDynamicsWorld, one step of exactly dt; dynamic poses
//     are written back to their Transforms. Only solid colliders and the
//     ground are in Bullet; triggers never push anything.
//  3. Contacts. Every registered collider's exact world box is rebuilt from its
//     Transform; a sweep along x finds candidate pairs, the pair filter and an
//     exact box–box separating-axis test (penetration > kContactEpsilon)
//     decide. Bullet's own contact points are not used for this: its margins
//     and contact thresholds would make touching faces meet.
//  4. Delivery of Exit, then Enter, then Stay events.
//
// Pair filter. Two colliders are tested only if at least one is a trigger and
// at least one belongs to a rigid body, and not the same body: static–static
// and same-body pairs never meet. Solid–solid pairs are left to the solver.
//
// Tracking. Each registration gets a serial, never reused; a pair's key is
// (lower serial, higher serial). The pairs overlapping after the last step are
// kept as a vector sorted by key; each step's overlaps, sorted the same way,
// are merged with it: keys only in the old list are Exits, only in the new one
// Enters, in both Stays. Delivery follows key order within each kind, lower
// serial's side first, so a run is deterministic (never pointer order). A
// re-enabled collider has a new serial and starts fresh with Enter.
//
// Delivery. Each event goes to every component of each collider's own object,
// disabled components included (the platform the game follows does so).
// Events come from a snapshot and each one re-checks its pair before it is
// sent, so a callback may disable, destroy or re-parent anything. A collider
// that leaves (disabled, deactivated, destroyed — all reach OnDisable, before
// any memory is freed) ends every pair it is in right then: the pair is
// forgotten and Exit goes to both sides, but only to a side that had its
// Enter. If that pair's own Enter or Stay is being sent at the time, its Exit
// waits until the rest of that object has had the event, so every component
// hears Enter before Exit. Step itself may not be called from a callback.

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace rr {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr; // valid for the rest of the frame
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // outward normal of the face hit
    float distance = 0.0f;
};

// A ray cast considers a collider only when this returns true.
using RaycastFilter = std::function<bool(const Collider&)>;

// The physics of one scene: gravity, an optional ground plane at y = 0, the
// registered colliders and bodies, and their contacts. Main thread only.
class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Releases every collider and body without callbacks; they become inert.
    ~PhysicsWorld();

    // The world that colliders and bodies join when enabled; set by the frame
    // loop (or a test) for the lifetime of its scene. While it is null, the
    // first physics component enabled logs a warning (once per SetCurrent).
    static PhysicsWorld* Current() { return sCurrent; }
    static void SetCurrent(PhysicsWorld* world);

    glm::vec3 Gravity() const { return mGravity; }
    void SetGravity(glm::vec3 gravity);
    // The static ground plane y = 0 that solid colliders of dynamic bodies
    // land on; on by default. It is not a collider: ray casts ignore it.
    bool GroundEnabled() const { return mGroundEnabled; }
    void SetGroundEnabled(bool enabled);

    // The physics step of the frame loop (see the design note); dt > 0.
    // Refused with an assert when called from inside a step's callbacks.
    void Step(float dt);

    // Nearest hit along the ray over all registered colliders, triggers
    // included, using their current Transforms; direction need not be unit.
    // Returns false (outHit untouched) when nothing is hit within maxDistance.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& outHit,
                 const RaycastFilter& filter = {}) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       const RaycastFilter& filter = {}) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Pairs overlapping as of the last step (still tracked).
    std::size_t ContactCount() const;
    // True from the start of Step until its last event is delivered.
    bool IsStepping() const { return mStepping; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // Colliders and bodies call these from OnEnable / OnDisable / destructors.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool deliverExits);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    Rigidbody* AttachedBody(const Collider& collider);
    // The point of body's colliders nearest to point; false if it has none.
    bool NearestPointOfBody(const Rigidbody& body, glm::vec3 point, glm::vec3& outNearest, bool& outInside);
    glm::vec3 CenterOfMass(const Rigidbody& body);
    static void WarnNoWorld(std::string_view what);

    inline static PhysicsWorld* sCurrent = nullptr;
    inline static bool sWarnedNoWorld = false;

    glm::vec3 mGravity{0.0f, -9.81f, 0.0f}; // before mImpl, which reads it when built
    bool mGroundEnabled = true;
    bool mStepping = false;
    std::unique_ptr<Impl> mImpl;
};

} // namespace rr
