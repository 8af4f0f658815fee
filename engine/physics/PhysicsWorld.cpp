/*
 * Simulates rigid bodies through Bullet and finds trigger overlaps by its own sweep, with the
 * scene's Transforms as the meeting point. Each Step copies solid boxes and body poses into
 * Bullet, simulates, writes moved bodies back to their Transforms, then compares the overlapping
 * pairs with those of the step before to send Enter, Stay and Exit. Trigger colliders are kept out
 * of Bullet. The tables are swapped and popped on removal, so indices move while serials stay.
 * Callbacks come last in a step because they may unregister colliders and bodies.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>

// Sections: constants and helpers · Impl (tables) · body lookup · sync to
// Bullet · write-back · contacts · delivery · public API and registration.

namespace rr {
namespace {

// ---- constants and helpers ----

constexpr float kFriction = 0.6f;
constexpr float kBoxMargin = 0.04f;
// Floor for flat boxes: a side of 0 gets this half extent, so that the Bullet shape and its margin
// stay above zero.
constexpr float kMinimumHalfExtent = 1e-4f;
// The ground's top face is y = 0; it reaches far past any lot.
constexpr float kGroundHalfWidth = 500.0f;
constexpr float kGroundHalfDepth = 10.0f;
// A body resting below these speeds for Bullet's deactivation time (2 s) sleeps.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
// A child's pose within its body is recomputed from world matrices every
// step and carries their rounding; only a real change rebuilds the body.
constexpr float kChildPositionTolerance = 1e-4f;
// Compared with 1 - |dot| of two unit quaternions, which is about angle² / 8 for small angles:
// 1e-6 allows roughly 0.0028 rad, or 0.16°.
constexpr float kChildRotationTolerance = 1e-6f;
constexpr float kChildExtentTolerance = 1e-5f;

// Bullet fills a pool of 4096 contact manifolds and 4096 pair algorithms up
// front, about 4 MB written at start; a lot holds a few dozen touching pairs,
// and past the pools Bullet allocates one by one.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

enum class TriggerEvent { Enter, Stay, Exit };

// Bits of the entered mask, one for each side of a pair; 1 | 2 = 3 means both sides have had
// Enter.
constexpr std::uint8_t kLowSide = 1;
constexpr std::uint8_t kHighSide = 2;

// Index in the upper 32 bits, generation in the lower: index 3, generation 2 gives
// 0x0000000300000002. Resolve compares these keys instead of object pointers.
std::uint64_t HandleKey(const Object& object) {
    return (static_cast<std::uint64_t>(object.HandleIndex()) << 32) | object.HandleGeneration();
}

// Sorting by this key orders pairs by low serial, then by high serial, whatever order the proxy
// table is in. Serials 2 and 5 give 0x0000000200000005. The lower serial must come first, or one
// pair would have two keys.
std::uint64_t PairKey(std::uint32_t lowSerial, std::uint32_t highSerial) {
    return (static_cast<std::uint64_t>(lowSerial) << 32) | highSerial;
}

// Compares index by index, so both lists have to be sorted by serial. The absolute value of the
// dot product is needed because q and -q are the same rotation.
bool SameChildren(const std::vector<detail::BodyChild>& built, const std::vector<detail::BodyChild>& wanted) {
    if (built.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        const detail::BodyChild& a = built[i];
        const detail::BodyChild& b = wanted[i];
        if (a.serial != b.serial ||
            glm::any(
                glm::greaterThan(glm::abs(a.position - b.position), glm::vec3(kChildPositionTolerance))) ||
            1.0f - std::abs(glm::dot(a.rotation, b.rotation)) > kChildRotationTolerance ||
            glm::any(glm::greaterThan(glm::abs(a.halfExtents - b.halfExtents),
                                      glm::vec3(kChildExtentTolerance)))) {
            return false;
        }
    }
    return true;
}

// The smallest half extent decides the margin: half extents (0.5, 0.05, 0.5) give 0.25 * 0.05 =
// 0.0125, while from 0.16 upwards kBoxMargin applies in full.
std::unique_ptr<btBoxShape> MakeBox(glm::vec3 halfExtents) {
    const glm::vec3 half = glm::max(halfExtents, glm::vec3(kMinimumHalfExtent));
    auto box = std::make_unique<btBoxShape>(detail::ToBullet(half));
    // Bullet counts the margin inside the half extents, so the volume stays
    // exact; it only has to fit inside the thinnest side.
    box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace

// ---- Impl (tables) ----

struct PhysicsWorld::Impl {
    // Reads owner.mGravity while the PhysicsWorld is still being constructed, so mGravity has to
    // be initialised before mImpl.
    explicit Impl(PhysicsWorld& owner)
        : owner(owner), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(detail::ToBullet(owner.mGravity));
        ground.setCollisionShape(&groundShape);
        // The slab's centre lies one half depth down: -10 + 10 puts its top face at y = 0.
        ground.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -kGroundHalfDepth, 0.0f)));
        ground.setFriction(kFriction);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // The ground is declared after the world and so destroyed before it; it has to leave the world
    // first, or Bullet would keep a pointer to a dead object.
    ~Impl() { SetGround(false); }

    // One registered collider. The broad phase and the pair filter read the
    // Hot copy made each step; this keeps what lives across steps.
    struct Proxy {
        Collider* collider = nullptr;
        std::uint32_t serial = 0;
        // Attached-body cache: valid while bodyEpoch matches and the chain of
        // object handles up to the body's object (or the top) is unchanged.
        Rigidbody* body = nullptr;
        // Starts at 0 while the world's epoch starts at 1, so a new proxy misses the cache and
        // gets resolved on first use.
        std::uint32_t bodyEpoch = 0;
        std::vector<std::uint64_t> chain;
        // A solid collider without a body is a static object in Bullet.
        std::unique_ptr<btCollisionObject> staticObject;
        // The object holds a raw pointer to this shape, so the shape has to outlive it;
        // ReleaseStatic frees them in that order.
        std::unique_ptr<btBoxShape> staticShape;
        glm::vec3 staticPosition{0.0f};
        glm::quat staticRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 staticHalfExtents{0.0f};
    };
    // Snapshot of one collider for a single FindContacts pass, packed so that the sweep needs no
    // calls into the scene. Its raw pointers are good for that pass alone, since later callbacks
    // may remove colliders.
    struct Hot {
        OrientedBox box;
        Bounds aabb;
        Rigidbody* body;
        Collider* collider;
        std::uint32_t serial;
        bool trigger;
    };
    // The raw pointers hold as long as the pair is in the table, because Unregister drops a
    // collider's pairs along with the collider.
    struct Pair {
        std::uint64_t key;
        Collider* low; // lower serial
        Collider* high;
        std::uint8_t entered; // kLowSide / kHighSide: that side has had its Enter
    };
    // A pair already taken out of the table and still owed its Exit. It holds Ref and not raw
    // pointers because callbacks can run before that Exit is sent; DeliverEnded checks both for
    // null.
    struct EndedPair {
        Ref<Collider> low;
        Ref<Collider> high;
        std::uint8_t entered;
    };

    // Does nothing when the state already fits, so the ground can't be added or removed twice. The
    // filter lets it collide with everything but other statics.
    void SetGround(bool enabled) {
        if (enabled == groundInWorld) {
            return;
        }
        if (enabled) {
            world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            world.removeCollisionObject(&ground);
        }
        groundInWorld = enabled;
    }

    Rigidbody* Resolve(Proxy& proxy);
    void ReleaseStatic(Proxy& proxy);
    void SyncStatic(Proxy& proxy, const OrientedBox& box);
    float EffectiveMass(Rigidbody& body);
    void Sync();
    void SyncBody(Rigidbody& body);
    void Rebuild(Rigidbody& body, bool kinematic, float mass, bool wantWorld);
    void ApplyGravity(Rigidbody& body);
    void WriteBack();
    void FindContacts();
    void Merge();
    void Deliver();
    void DeliverPair(std::uint64_t key, TriggerEvent event);
    void DeliverEnded(const EndedPair& ended);
    void Send(Collider& self, Collider& other, TriggerEvent event);
    Pair* FindPair(std::uint64_t key);

    PhysicsWorld& owner;
    // Members are built in declaration order and destroyed in reverse. The dispatcher and the
    // world take the addresses of the members above them, so configuration, dispatcher, broadphase
    // and solver have to stay ahead of world.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    // A thick slab rather than btStaticPlaneShape: box–box contacts give a
    // resting box its four corners at once, where Bullet's convex–plane
    // contacts come one point per step and set a landing box tumbling.
    btBoxShape groundShape{btVector3(kGroundHalfWidth, kGroundHalfDepth, kGroundHalfWidth)};
    btCollisionObject ground;
    bool groundInWorld = false;

    std::vector<Proxy> proxies; // any order; Collider::mProxy indexes it
    // In any order; Rigidbody::mSlot is the index into it and has to be updated whenever an entry
    // moves.
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> pairs; // overlapping as of the last step, sorted by key
    // Counting from 1 leaves 0 free as a pair key, so deliveringKey = 0 can mean that nothing is
    // being sent.
    std::uint32_t nextSerial = 1;
    std::uint32_t bodyEpoch = 1; // moves on whenever a body joins or leaves
    // The pair whose Enter or Stay is being sent, and its Exit if a callback
    // ended it meanwhile: held back until every component has had the event.
    std::uint64_t deliveringKey = 0;
    std::optional<EndedPair> deferredEnd;

    // Step scratch, kept for its capacity.
    std::vector<Hot> hot;
    std::vector<std::uint32_t> order; // proxy indices by aabb.min.x
    // Set when a proxy joins or leaves, since that changes what the indices in order stand for.
    // Comparing sizes would miss one added and one removed between two steps.
    bool orderDirty = true;
    std::vector<Pair> found;
    std::vector<Pair> merged;
    std::vector<EndedPair> exits;
    // Keys and not pointers: a callback may shrink pairs during delivery, so each key is looked up
    // again before use.
    std::vector<std::uint64_t> enters;
    std::vector<std::uint64_t> stays;
};

// ---- body lookup ----

Rigidbody* PhysicsWorld::Impl::Resolve(Proxy& proxy) {
    // The cache saves the dynamic_cast over all components up the hierarchy. It holds when no body
    // has joined or left since and the stored handles still match the parents, which catches a
    // collider or an ancestor that was moved to another parent.
    if (proxy.bodyEpoch == bodyEpoch) {
        const GameObject* object = &proxy.collider->GetGameObject();
        bool valid = true;
        for (const std::uint64_t key : proxy.chain) {
            if (object == nullptr || HandleKey(*object) != key) {
                valid = false;
                break;
            }
            object = object->Parent();
        }
        // Without a body the chain ran to the top, so it must end at the top again: if the old
        // root has been given a parent, object is not null here and the search runs anew.
        if (valid && (proxy.body != nullptr || object == nullptr)) {
            return proxy.body;
        }
    }
    proxy.chain.clear();
    proxy.body = nullptr;
    // Walks from the collider's own object upwards, so the nearest body wins. The chain includes
    // the object that carries the body.
    for (const GameObject* object = &proxy.collider->GetGameObject(); object != nullptr;
         object = object->Parent()) {
        proxy.chain.push_back(HandleKey(*object));
        for (const auto& component : object->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A Rigidbody that is not registered in this world doesn't count, and the search goes
            // on above it.
            if (body != nullptr && body->mWorld == &owner) {
                proxy.body = body;
                break;
            }
        }
        if (proxy.body != nullptr) {
            break;
        }
    }
    proxy.bodyEpoch = bodyEpoch;
    return proxy.body;
}

// ---- sync to Bullet ----

void PhysicsWorld::Impl::ReleaseStatic(Proxy& proxy) {
    if (proxy.staticObject) {
        world.removeCollisionObject(proxy.staticObject.get());
        proxy.staticObject.reset();
        proxy.staticShape.reset();
    }
}

// Puts a body-less solid collider into Bullet or follows its changes. A new size builds object and
// shape afresh; a new pose just moves the object. The comparisons are exact, so a collider that
// has not changed costs no Bullet call here.
void PhysicsWorld::Impl::SyncStatic(Proxy& proxy, const OrientedBox& box) {
    const glm::quat rotation = glm::quat_cast(box.axes);
    const bool fresh = !proxy.staticObject;
    if (fresh || proxy.staticHalfExtents != box.halfExtents) {
        ReleaseStatic(proxy);
        proxy.staticShape = MakeBox(box.halfExtents);
        proxy.staticObject = std::make_unique<btCollisionObject>();
        proxy.staticObject->setCollisionShape(proxy.staticShape.get());
        proxy.staticObject->setFriction(kFriction);
        proxy.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        proxy.staticObject->setWorldTransform(detail::ToBullet(box.center, rotation));
        world.addCollisionObject(proxy.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else if (proxy.staticPosition != box.center || proxy.staticRotation != rotation) {
        proxy.staticObject->setWorldTransform(detail::ToBullet(box.center, rotation));
        // Refreshes the broad phase entry, which would otherwise still have the bounds of the old
        // pose.
        world.updateSingleAabb(proxy.staticObject.get());
    }
    proxy.staticPosition = box.center;
    proxy.staticRotation = rotation;
    proxy.staticHalfExtents = box.halfExtents;
}

// Stands between game data and Bullet, where a mass of 0 would make the body static. Zero,
// negative, NaN and infinite masses all become 1e-4, with one warning per body. The result is
// never NaN, which SyncBody needs: NaN differs from itself and would cause a rebuild in each step.
float PhysicsWorld::Impl::EffectiveMass(Rigidbody& body) {
    constexpr float kMinimumMass = 1e-4f;
    if (body.mass >= kMinimumMass && std::isfinite(body.mass)) {
        return body.mass;
    }
    if (!body.mWarnedMass) {
        body.mWarnedMass = true;
        Log::Warning("Rigidbody on '" + body.GetGameObject().Path() + "' has mass " +
                     std::to_string(body.mass) + "; using " + std::to_string(kMinimumMass) +
                     " kg (set a positive mass)");
    }
    return kMinimumMass;
}

// Works in three passes: read the body poses, hand each solid box to its body or make it static,
// then sync the bodies. A body can't be synced earlier because its children may sit anywhere in
// the proxy table.
void PhysicsWorld::Impl::Sync() {
    for (Rigidbody* body : bodies) {
        detail::BodyState& state = *body->mState;
        state.wanted.clear();
        const Transform& transform = body->GetTransform();
        state.position = transform.Position();
        state.rotation = transform.Rotation();
    }
    for (Proxy& proxy : proxies) {
        // Resolved for triggers too, although they go no further here: FindContacts reads
        // proxy.body later in the same step.
        Rigidbody* body = Resolve(proxy);
        if (proxy.collider->isTrigger) {
            // Covers a solid collider that has been switched to a trigger, and the release below
            // one that has gained a body; both have to lose their static object.
            ReleaseStatic(proxy);
            continue;
        }
        const OrientedBox box = proxy.collider->WorldBox();
        if (body == nullptr) {
            SyncStatic(proxy, box);
            continue;
        }
        ReleaseStatic(proxy);
        detail::BodyState& state = *body->mState;
        // For a unit quaternion the conjugate is the inverse. A box centred at (1,2,0) on an
        // unrotated body at (1,0,0) becomes a child at (0,2,0).
        const glm::quat toBody = glm::conjugate(state.rotation);
        state.wanted.push_back({proxy.serial, toBody * (box.center - state.position),
                                glm::normalize(toBody * glm::quat_cast(box.axes)), box.halfExtents});
    }
    for (Rigidbody* body : bodies) {
        SyncBody(*body);
    }
}

// Brings one Bullet body in line with its Rigidbody, Transform and children. Sorting by serial
// comes first, because the proxy table's order changes on removal and SameChildren would take a
// mere reordering for a change.
void PhysicsWorld::Impl::SyncBody(Rigidbody& body) {
    detail::BodyState& state = *body.mState;
    std::sort(state.wanted.begin(), state.wanted.end(),
              [](const detail::BodyChild& a, const detail::BodyChild& b) { return a.serial < b.serial; });
    const bool kinematic = body.isKinematic;
    const float mass = EffectiveMass(body);
    // A kinematic body with only triggers has nothing to push: it stays out of Bullet.
    const bool wantWorld = !kinematic || !state.wanted.empty();
    // A change of children, mass or kinematic state needs a full rebuild. The mass of a kinematic
    // body is ignored, since Bullet is given 0 for it.
    if (!state.built || kinematic != state.kinematic || wantWorld != state.inWorld ||
        (!kinematic && mass != state.mass) || !SameChildren(state.children, state.wanted)) {
        Rebuild(body, kinematic, mass, wantWorld);
    } else if (state.inWorld && body.useGravity != state.gravity) {
        ApplyGravity(body);
    }
    if (!state.inWorld || kinematic) {
        // Forces queued for a kinematic body are dropped, so they don't fire later if it becomes
        // dynamic.
        body.mPending.clear();
        if (state.inWorld) {
            // Sets the world transform but not the interpolation transform: Bullet derives a
            // kinematic body's velocity from the difference between the two, and with it pushes
            // what the body touches.
            state.body.setWorldTransform(detail::ToBullet(state.position, state.rotation) * state.principal);
        }
        return;
    }
    const btTransform pose = detail::ToBullet(state.position, state.rotation) * state.principal;
    // An exact comparison works because WriteBack stored the values it read back from the same
    // Transform. After a rebuild written is false and the pose is set in any case.
    if (!state.written || state.position != state.writtenPosition ||
        state.rotation != state.writtenRotation) {
        // Moved by game code since the last write-back: teleport, keep the velocity.
        state.body.setWorldTransform(pose);
        // Both transforms move together, so the jump isn't taken for motion.
        state.body.setInterpolationWorldTransform(pose);
        state.body.activate(true);
    }
    for (const Rigidbody::PendingForce& pending : body.mPending) {
        // Bullet wants the lever arm from the centre of mass, which is the origin of pose and not
        // the Transform's position. With the body at (0,1,0), a mass centre 0.5 along x and
        // localPoint (1,0,0), the arm is (0.5,0,0). A zero arm gives no torque.
        const btVector3 offset =
            pending.atPoint
                ? detail::ToBullet(state.position + state.rotation * pending.localPoint) - pose.getOrigin()
                : btVector3(0.0f, 0.0f, 0.0f);
        if (pending.impulse) {
            state.body.applyImpulse(detail::ToBullet(pending.vector), offset);
        } else {
            state.body.applyForce(detail::ToBullet(pending.vector), offset);
        }
    }
    // A sleeping body would not move under the new force until something woke it.
    if (!body.mPending.empty()) {
        state.body.activate(true);
        body.mPending.clear();
    }
}

// Sets the Bullet body up again from state.wanted: saves the velocity, leaves the world, replaces
// shape and mass, and joins again if wanted. Leaving comes first because the world must not hold a
// body whose shape is being freed.
void PhysicsWorld::Impl::Rebuild(Rigidbody& body, bool kinematic, float mass, bool wantWorld) {
    detail::BodyState& state = *body.mState;
    btRigidBody& rigid = state.body;
    const bool wasSimulated = state.inWorld && !state.kinematic;
    // The velocity lives in Bullet while the body is simulated. It is copied out here and set
    // again below, so that adding a child box or changing the mass doesn't stop the body.
    if (wasSimulated) {
        body.mVelocity = detail::ToGlm(rigid.getLinearVelocity());
        body.mAngularVelocity = detail::ToGlm(rigid.getAngularVelocity());
    }
    if (state.inWorld) {
        world.removeRigidBody(&rigid);
        state.inWorld = false;
    }
    if (kinematic && wasSimulated) {
        // A kinematic body moves only by its Transform; it keeps no velocity.
        body.mVelocity = glm::vec3(0.0f);
        body.mAngularVelocity = glm::vec3(0.0f);
    }
    state.children = state.wanted;
    state.kinematic = kinematic;
    state.mass = mass;
    state.gravity = body.useGravity;
    state.built = true;
    // Makes SyncBody place the body and the next WriteBack write it, even if it is already asleep
    // by then.
    state.written = false;

    // Points the body at a shape that stays alive before the old boxes and compound are freed.
    rigid.setCollisionShape(&state.emptyShape);
    state.boxes.clear();
    state.compound.reset();
    state.principal.setIdentity();
    // A solid unit cube has m * (1² + 1²) / 12 = m / 6 about each axis. It keeps torque and spin
    // finite for a body without solid colliders.
    const float unitCube = mass / 6.0f; // inertia of a body with no solid volume
    btVector3 inertia(unitCube, unitCube, unitCube);
    if (!state.children.empty()) {
        // The first argument turns off the compound's own tree over its children; the second
        // reserves room for them.
        state.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.children.size()));
        float totalVolume = 0.0f;
        for (const detail::BodyChild& child : state.children) {
            totalVolume += 8.0f * child.halfExtents.x * child.halfExtents.y * child.halfExtents.z;
        }
        std::vector<btScalar> masses;
        for (const detail::BodyChild& child : state.children) {
            state.boxes.push_back(MakeBox(child.halfExtents));
            state.compound->addChildShape(detail::ToBullet(child.position, child.rotation),
                                          state.boxes.back().get());
            const float volume = 8.0f * child.halfExtents.x * child.halfExtents.y * child.halfExtents.z;
            // Shares the mass by volume, as for one uniform material: a mass of 3 over volumes 1
            // and 2 gives 1 and 2. If all boxes are flat the total is 0 and equal shares avoid
            // dividing by it.
            masses.push_back(totalVolume > 0.0f ? mass * volume / totalVolume
                                                : mass / static_cast<float>(state.children.size()));
        }
        if (!kinematic) {
            // Bullet's body origin is the centre of mass on principal axes:
            // shift the children into that frame and remember the shift.
            state.compound->calculatePrincipalAxisTransform(masses.data(), state.principal, inertia);
            // The children move by the inverse and the body by principal itself, so the two cancel
            // out and the boxes stay where they were in the world.
            const btTransform toPrincipal = state.principal.inverse();
            for (int i = 0; i < state.compound->getNumChildShapes(); ++i) {
                // The false puts off the compound's bounds, which are worked out once after the
                // loop.
                state.compound->updateChildTransform(i, toPrincipal * state.compound->getChildTransform(i),
                                                     false);
            }
            state.compound->recalculateLocalAabb();
        }
        rigid.setCollisionShape(state.compound.get());
    }

    // From the Transform's frame to Bullet's; WriteBack undoes it with the inverse. A mass centre
    // 1 above a body at (0,5,0) puts Bullet's origin at (0,6,0). For a kinematic body principal is
    // the identity.
    const btTransform pose = detail::ToBullet(state.position, state.rotation) * state.principal;
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    rigid.setFriction(kFriction);
    rigid.setRestitution(0.0f);
    // Has to be set before addRigidBody, which gives world gravity to a body without this flag.
    rigid.setFlags(body.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        // Zero mass means infinite inertia: contacts can't push a kinematic body.
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // Keeps it awake for good, since Bullet skips the kinematic velocity update for sleeping
        // bodies.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A positive mass also clears the static flag that a mass of 0 set while the body was
        // kinematic. The inertia tensor comes after the pose, because it is turned into world
        // space with the current rotation.
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        rigid.setLinearVelocity(detail::ToBullet(body.mVelocity));
        rigid.setAngularVelocity(detail::ToBullet(body.mAngularVelocity));
        rigid.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
        // The forced call is needed because the plain setter leaves DISABLE_DEACTIVATION in place,
        // and a body that was kinematic still has it.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
    rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
    // A kinematic body with triggers alone ends here. It counts as built, so SyncBody doesn't
    // rebuild it in each step.
    if (!wantWorld) {
        return;
    }
    if (state.children.empty()) {
        // Nothing solid: simulated (it falls), but collides with nothing.
        world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, 0);
    } else {
        world.addRigidBody(&rigid);
    }
    state.inWorld = true;
    // After setMassProps, since Bullet stores gravity as a force made from the mass at the time of
    // the call.
    ApplyGravity(body);
}

// Applies useGravity and the world's gravity to one body and wakes it, so that a sleeping body
// starts to fall, or to float, at once. It handles a switched flag without a rebuild and also
// serves Rebuild and SetGravity.
void PhysicsWorld::Impl::ApplyGravity(Rigidbody& body) {
    detail::BodyState& state = *body.mState;
    state.gravity = body.useGravity;
    btRigidBody& rigid = state.body;
    rigid.setFlags(body.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!state.kinematic) {
        rigid.setGravity(body.useGravity ? detail::ToBullet(owner.mGravity) : btVector3(0.0f, 0.0f, 0.0f));
        rigid.activate(true);
    }
}

// ---- write-back ----

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* body : bodies) {
        detail::BodyState& state = *body->mState;
        if (!state.inWorld || state.kinematic || (state.written && !state.body.isActive())) {
            continue;
        }
        const btTransform pose = state.body.getWorldTransform() * state.principal.inverse();
        Transform& transform = body->GetTransform();
        transform.SetPositionAndRotation(detail::ToGlm(pose.getOrigin()), detail::ToGlm(pose.getRotation()));
        // Read back from the Transform, not taken from pose: SyncBody compares exactly, and a
        // difference in rounding would look like a teleport and keep the body awake.
        state.writtenPosition = transform.Position();
        state.writtenRotation = transform.Rotation();
        state.written = true;
    }
}

// ---- contacts ----

void PhysicsWorld::Impl::FindContacts() {
    const std::size_t count = proxies.size();
    hot.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Proxy& proxy = proxies[i];
        Hot& entry = hot[i];
        // Read again and not kept from Sync, because WriteBack has moved the bodies since.
        entry.box = proxy.collider->WorldBox();
        entry.aabb = entry.box.Aabb();
        entry.body = proxy.body; // resolved by Sync this step; nothing has run since
        entry.collider = proxy.collider;
        entry.serial = proxy.serial;
        entry.trigger = proxy.collider->isTrigger;
    }
    const auto byMinX = [this](std::uint32_t a, std::uint32_t b) {
        return hot[a].aabb.min.x < hot[b].aabb.min.x;
    };
    if (orderDirty || order.size() != count) {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), byMinX);
        orderDirty = false;
    } else {
        // Poses change little between steps: insertion sort is near linear.
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t moving = order[i];
            std::size_t j = i;
            // Shifts larger entries up until moving fits. The comparison is strict, so entries
            // with equal bounds don't trade places.
            for (; j > 0 && byMinX(moving, order[j - 1]); --j) {
                order[j] = order[j - 1];
            }
            order[j] = moving;
        }
    }
    found.clear();
    for (std::size_t a = 0; a < count; ++a) {
        const Hot& first = hot[order[a]];
        for (std::size_t b = a + 1; b < count; ++b) {
            const Hot& second = hot[order[b]];
            // All later entries start at least as far along x, so none of them can reach first. If
            // first spans 0 to 2 and the next ones start at 1.5, 2.5 and 3, one is looked at and
            // the loop ends at 2.5.
            if (second.aabb.min.x > first.aabb.max.x) {
                break;
            }
            // The pair filter: a trigger on at least one side, a body on at
            // least one side, and not one body (null == null is static–static).
            if ((!first.trigger && !second.trigger) || first.body == second.body) {
                continue;
            }
            if (second.aabb.min.y > first.aabb.max.y || first.aabb.min.y > second.aabb.max.y ||
                second.aabb.min.z > first.aabb.max.z || first.aabb.min.z > second.aabb.max.z) {
                continue;
            }
            if (!Overlaps(first.box, second.box)) {
                continue;
            }
            // The lower serial always goes first, however the two lie along x, so a pair has the
            // same key in each step.
            if (first.serial < second.serial) {
                found.push_back({PairKey(first.serial, second.serial), first.collider, second.collider, 0});
            } else {
                found.push_back({PairKey(second.serial, first.serial), second.collider, first.collider, 0});
            }
        }
    }
    // Merge walks both lists in key order, and FindPair later searches the result by bisection.
    std::sort(found.begin(), found.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

// Walks last step's pairs and the new ones side by side, both sorted by key. Old keys 1 and 3
// against new keys 3 and 5 give an Exit for 1, a Stay for 3 and an Enter for 5, and the table
// becomes 3 and 5, still sorted.
void PhysicsWorld::Impl::Merge() {
    merged.clear();
    exits.clear();
    enters.clear();
    stays.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            exits.push_back({Ref<Collider>(pairs[i].low), Ref<Collider>(pairs[i].high), pairs[i].entered});
            ++i;
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            merged.push_back(found[j]);
            enters.push_back(found[j].key);
            ++j;
        } else {
            // Takes the old entry, not the new one, because it carries the entered bits that say
            // which sides may hear Stay and Exit.
            merged.push_back(pairs[i]);
            stays.push_back(pairs[i].key);
            ++i;
            ++j;
        }
    }
    // The table is up to date before the first callback runs; the old one stays behind in merged
    // as scratch.
    pairs.swap(merged);
}

// ---- delivery ----

PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::FindPair(std::uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

// Goes to the components on self's object, not just to the collider; other is what they are told
// about.
void PhysicsWorld::Impl::Send(Collider& self, Collider& other, TriggerEvent event) {
    GameObject& object = self.GetGameObject();
    // Components added by a callback join from the next event on; none can
    // be freed before the end of the frame, so indexing stays valid.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        switch (event) {
        case TriggerEvent::Enter:
            component.OnTriggerEnter(other);
            break;
        case TriggerEvent::Stay:
            component.OnTriggerStay(other);
            break;
        case TriggerEvent::Exit:
            component.OnTriggerExit(other);
            break;
        }
    }
}

// Sends one event to the low side, then to the high side. The pair is looked up again for each
// side, since the first side's callbacks may have removed it or moved it within the table.
void PhysicsWorld::Impl::DeliverPair(std::uint64_t key, TriggerEvent event) {
    for (const std::uint8_t side : {kLowSide, kHighSide}) {
        Pair* pair = FindPair(key);
        if (pair == nullptr) {
            return; // ended by an earlier callback, which delivered its Exit
        }
        if (event == TriggerEvent::Enter) {
            // Marked before the call: if the callback ends the pair, this side
            // has heard Enter and so must hear Exit.
            pair->entered |= side;
        } else if ((pair->entered & side) == 0) {
            // Stay goes to a side only after its Enter.
            continue;
        }
        Collider& self = side == kLowSide ? *pair->low : *pair->high;
        Collider& other = side == kLowSide ? *pair->high : *pair->low;
        // Tells Unregister which pair is in the middle of a Send. Its Exit is then stored in
        // deferredEnd, so that components later in the list don't hear Exit before the event being
        // sent.
        deliveringKey = key;
        Send(self, other, event);
        deliveringKey = 0;
        if (deferredEnd) {
            // A callback ended this pair: now that the whole object has had
            // the event, the sides that heard Enter hear Exit.
            const EndedPair ended = *deferredEnd;
            // Emptied before the Exit goes out, so that the callbacks it runs find the slot free;
            // ended is a copy for that reason.
            deferredEnd.reset();
            DeliverEnded(ended);
            return;
        }
    }
}

// Sends Exit to the sides that had Enter, so the two match up. The references are resolved anew
// for each side because the first side's callbacks may do away with either collider; if one is
// gone, no Exit is sent.
void PhysicsWorld::Impl::DeliverEnded(const EndedPair& ended) {
    for (const std::uint8_t side : {kLowSide, kHighSide}) {
        if ((ended.entered & side) == 0) {
            continue;
        }
        Collider* self = side == kLowSide ? ended.low.Get() : ended.high.Get();
        Collider* other = side == kLowSide ? ended.high.Get() : ended.low.Get();
        if (self != nullptr && other != nullptr) {
            Send(*self, *other, TriggerEvent::Exit);
        }
    }
}

// Exits come first, so a component hears what it has left before what it has entered. Keys whose
// pair has ended in the meantime are skipped by DeliverPair.
void PhysicsWorld::Impl::Deliver() {
    // The lists are this step's snapshot; callbacks change only `pairs`.
    for (const EndedPair& ended : exits) {
        DeliverEnded(ended);
    }
    for (const std::uint64_t key : enters) {
        DeliverPair(key, TriggerEvent::Enter);
    }
    for (const std::uint64_t key : stays) {
        DeliverPair(key, TriggerEvent::Stay);
    }
}

// ---- public API and registration ----

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>(*this)) {
    mImpl->SetGround(true);
}

// Detaches all colliders and bodies, which may outlive the world, and sends no Exit events. Bodies
// leave Bullet before their state is reset, because the btRigidBody lives inside that state.
PhysicsWorld::~PhysicsWorld() {
    Impl& w = *mImpl;
    for (Impl::Proxy& proxy : w.proxies) {
        w.ReleaseStatic(proxy);
        proxy.collider->mWorld = nullptr;
    }
    w.proxies.clear();
    w.pairs.clear();
    for (Rigidbody* body : w.bodies) {
        if (body->mState->inWorld) {
            w.world.removeRigidBody(&body->mState->body);
        }
        body->mState.reset();
        body->mWorld = nullptr;
        body->mPending.clear();
    }
    w.bodies.clear();
    // Otherwise sCurrent would point at a destroyed world.
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

// Also allows the missing-world warning to appear once more.
void PhysicsWorld::SetCurrent(PhysicsWorld* world) {
    sCurrent = world;
    sWarnedNoWorld = false;
}

void PhysicsWorld::WarnNoWorld(std::string_view what) {
    if (sWarnedNoWorld) {
        return;
    }
    sWarnedNoWorld = true;
    Log::Warning(
        std::string(what) +
        " found no current physics world and stays inert; call PhysicsWorld::SetCurrent before enabling "
        "physics components (further warnings suppressed)");
}

// mGravity is stored first because ApplyGravity reads it. Bodies not yet in Bullet pick it up when
// they are built.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    mGravity = gravity;
    mImpl->world.setGravity(detail::ToBullet(gravity));
    // Bullet skips sleeping bodies; wake every simulated one into the new gravity.
    for (Rigidbody* body : mImpl->bodies) {
        if (body->mState->inWorld && !body->mState->kinematic) {
            mImpl->ApplyGravity(*body);
        }
    }
}

void PhysicsWorld::SetGroundEnabled(bool enabled) {
    if (enabled == mGroundEnabled) {
        return;
    }
    mGroundEnabled = enabled;
    mImpl->SetGround(enabled);
    // A body asleep on the ground would stay hanging in the air once the ground is gone, so the
    // simulated bodies are woken.
    for (Rigidbody* body : mImpl->bodies) {
        if (body->mState->inWorld && !body->mState->kinematic) {
            body->mState->body.activate(true);
        }
    }
}

// Runs one fixed step. The order matters: WriteBack has to come before FindContacts, which takes
// its boxes from the Transforms, and Merge before Deliver, which works on the updated table.
void PhysicsWorld::Step(float dt) {
    assert(!mStepping &&
           "PhysicsWorld::Step called from inside a step (a trigger callback?); step only from the "
           "frame loop");
    // Takes over where assert is compiled out. A nested step would overwrite the lists that
    // Deliver is walking through.
    if (mStepping) {
        Log::Error("PhysicsWorld::Step called from inside a step; ignored");
        return;
    }
    // Written as a negation so that NaN is refused too.
    if (!(dt > 0.0f)) {
        Log::Warning("PhysicsWorld::Step: the step must be positive, got " + std::to_string(dt) +
                     "; ignored");
        return;
    }
    Impl& w = *mImpl;
    mStepping = true;
    w.Sync();
    // One internal step of exactly dt: the frame loop owns the fixed step.
    w.world.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.FindContacts();
    w.Merge();
    w.Deliver();
    mStepping = false;
}

// Adds the collider to the table; Bullet hears of it in the next Sync. A collider that comes back
// gets a new serial, so its overlaps start again with Enter.
void PhysicsWorld::Register(Collider& collider) {
    Impl& w = *mImpl;
    Impl::Proxy proxy;
    proxy.collider = &collider;
    proxy.serial = w.nextSerial++;
    collider.mWorld = this;
    collider.mProxy = static_cast<std::uint32_t>(w.proxies.size());
    w.proxies.push_back(std::move(proxy));
    w.orderDirty = true;
}

// Takes the collider out of the pairs, Bullet and the table before any callback runs. The
// callbacks may unregister further colliders, so nothing in the tables is held on to by then. With
// deliverExits false its pairs vanish without an event.
void PhysicsWorld::Unregister(Collider& collider, bool deliverExits) {
    Impl& w = *mImpl;
    const std::uint32_t index = collider.mProxy;
    assert(index < w.proxies.size() && w.proxies[index].collider == &collider &&
           "PhysicsWorld::Unregister: collider is not in this world's table");
    // End its pairs before anything runs, so callbacks see it gone.
    std::vector<Impl::EndedPair> ended;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w.pairs.size(); ++i) {
        const Impl::Pair& pair = w.pairs[i];
        if (pair.low == &collider || pair.high == &collider) {
            if (!deliverExits) {
                continue;
            }
            const Impl::EndedPair end{Ref<Collider>(pair.low), Ref<Collider>(pair.high), pair.entered};
            // The pair now being sent can't have its Exit yet, so DeliverPair sends it afterwards.
            // One slot is enough, because steps don't nest and one pair is delivered at a time.
            if (pair.key == w.deliveringKey) {
                w.deferredEnd = end;
            } else {
                ended.push_back(end);
            }
        } else {
            // Compacts in place and keeps the order, which FindPair needs for its search.
            w.pairs[kept++] = pair;
        }
    }
    w.pairs.resize(kept);
    w.ReleaseStatic(w.proxies[index]);
    // The last proxy fills the gap and learns its new index. The check avoids moving an entry onto
    // itself when the last one is being removed.
    if (index + 1 != w.proxies.size()) {
        w.proxies[index] = std::move(w.proxies.back());
        w.proxies[index].collider->mProxy = index;
    }
    w.proxies.pop_back();
    w.orderDirty = true;
    collider.mWorld = nullptr;
    // The list is local, so an Unregister called from one of these callbacks works on its own
    // list.
    for (const Impl::EndedPair& pair : ended) {
        w.DeliverEnded(pair);
    }
}

// Gives the body an empty state; the next Sync builds it and adds it to Bullet. Forces queued
// earlier are dropped. The epoch moves on because colliders on this object or below it may now
// belong to this body.
void PhysicsWorld::Register(Rigidbody& body) {
    Impl& w = *mImpl;
    body.mState = std::make_unique<detail::BodyState>();
    body.mWorld = this;
    body.mSlot = static_cast<std::uint32_t>(w.bodies.size());
    body.mPending.clear();
    w.bodies.push_back(&body);
    ++w.bodyEpoch;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    Impl& w = *mImpl;
    const std::uint32_t slot = body.mSlot;
    assert(slot < w.bodies.size() && w.bodies[slot] == &body &&
           "PhysicsWorld::Unregister: body is not in this world's table");
    detail::BodyState& state = *body.mState;
    if (state.inWorld) {
        // Copies the velocity out of Bullet, so that a body registered again later carries on with
        // it.
        if (!state.kinematic) {
            body.mVelocity = detail::ToGlm(state.body.getLinearVelocity());
            body.mAngularVelocity = detail::ToGlm(state.body.getAngularVelocity());
        }
        w.world.removeRigidBody(&state.body);
    }
    // Fills the gap with the last body: removing slot 1 of 4 moves slot 3 to 1. For the last slot
    // itself this is a self-assignment followed by the pop.
    w.bodies[slot] = w.bodies.back();
    w.bodies[slot]->mSlot = slot;
    w.bodies.pop_back();
    ++w.bodyEpoch;
    // Clears the pointer at once instead of waiting for the next Resolve, so that no proxy points
    // to a body that may be freed soon.
    for (Impl::Proxy& proxy : w.proxies) {
        if (proxy.body == &body) {
            proxy.body = nullptr;
            proxy.bodyEpoch = 0;
        }
    }
    // This destroys the btRigidBody, which is why it was taken out of the world above.
    body.mState.reset();
    body.mWorld = nullptr;
    body.mPending.clear();
}

// The collider has to be registered in this world, since mProxy is used directly as an index.
// Resolve checks the hierarchy, so the answer is right even if the object was given a new parent
// since the last step.
Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) {
    return mImpl->Resolve(mImpl->proxies[collider.mProxy]);
}

// Looks at all of the body's colliders, triggers included. A point inside or on one of them is its
// own nearest point and ends the search. Returns false, with outNearest untouched, when the body
// has no colliders.
bool PhysicsWorld::NearestPointOfBody(const Rigidbody& body, glm::vec3 point, glm::vec3& outNearest,
                                      bool& outInside) {
    bool any = false;
    float bestDistanceSquared = 0.0f;
    outInside = false;
    for (Impl::Proxy& proxy : mImpl->proxies) {
        if (mImpl->Resolve(proxy) != &body) {
            continue;
        }
        const OrientedBox box = proxy.collider->WorldBox();
        if (box.Contains(point)) {
            outNearest = point;
            outInside = true;
            return true;
        }
        const glm::vec3 nearest = box.ClosestPoint(point);
        const glm::vec3 offset = nearest - point;
        const float distanceSquared = glm::dot(offset, offset);
        // The any flag lets the first box win without a made-up starting distance; squared
        // distances compare the same and need no root.
        if (!any || distanceSquared < bestDistanceSquared) {
            any = true;
            bestDistanceSquared = distanceSquared;
            outNearest = nearest;
        }
    }
    return any;
}

// Weights by volume, as Rebuild does with the mass, but from the current Transforms, so it works
// before the body is in Bullet. Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. Flat boxes fall
// back to the plain average of their centres, and a body without solid colliders to its
// Transform's position.
glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& body) {
    glm::vec3 weighted(0.0f);
    glm::vec3 plain(0.0f);
    float totalVolume = 0.0f;
    int solids = 0;
    for (Impl::Proxy& proxy : mImpl->proxies) {
        if (proxy.collider->isTrigger || mImpl->Resolve(proxy) != &body) {
            continue;
        }
        const OrientedBox box = proxy.collider->WorldBox();
        weighted += box.Volume() * box.center;
        plain += box.center;
        totalVolume += box.Volume();
        ++solids;
    }
    if (totalVolume > 0.0f) {
        return weighted / totalVolume;
    }
    return solids > 0 ? plain / static_cast<float>(solids) : body.GetTransform().Position();
}

// Tests each collider's current box, triggers included unless the filter refuses them. An empty
// filter lets all through. outHit stays untouched when nothing is hit.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& outHit,
                           const RaycastFilter& filter) const {
    const float length = glm::length(direction);
    // Negated, so that a NaN length is refused as well as zero.
    if (!(length > 0.0f)) {
        Log::Warning("PhysicsWorld::Raycast: zero direction; nothing can be hit");
        return false;
    }
    // Makes distances world units whatever the length of direction: with (0,0,2) and maxDistance 5
    // the ray still reaches 5 units, not 10.
    const glm::vec3 unit = direction / length;
    bool hit = false;
    std::uint32_t bestSerial = 0;
    for (const Impl::Proxy& proxy : mImpl->proxies) {
        if (filter && !filter(*proxy.collider)) {
            continue;
        }
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (!IntersectRay(proxy.collider->WorldBox(), origin, unit, maxDistance, distance, normal)) {
            continue;
        }
        // At equal distance the lower serial wins, so the result doesn't depend on the table
        // order, which changes on removal.
        if (!hit || distance < outHit.distance ||
            (distance == outHit.distance && proxy.serial < bestSerial)) {
            hit = true;
            bestSerial = proxy.serial;
            outHit = RaycastHit{proxy.collider, origin + unit * distance, normal, distance};
        }
    }
    return hit;
}

// Like Raycast, but returns one hit per collider, at the face where the ray enters, nearest first.
// The result is empty when nothing is hit or the direction is zero.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 const RaycastFilter& filter) const {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    if (!(length > 0.0f)) {
        Log::Warning("PhysicsWorld::RaycastAll: zero direction; nothing can be hit");
        return hits;
    }
    const glm::vec3 unit = direction / length;
    // The serial travels with each hit just to settle equal distances in the sort below; it is
    // dropped from the result.
    std::vector<std::pair<std::uint32_t, RaycastHit>> found;
    for (const Impl::Proxy& proxy : mImpl->proxies) {
        if (filter && !filter(*proxy.collider)) {
            continue;
        }
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (IntersectRay(proxy.collider->WorldBox(), origin, unit, maxDistance, distance, normal)) {
            found.push_back(
                {proxy.serial, RaycastHit{proxy.collider, origin + unit * distance, normal, distance}});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    for (const auto& entry : found) {
        hits.push_back(entry.second);
    }
    return hits;
}

std::size_t PhysicsWorld::ColliderCount() const {
    return mImpl->proxies.size();
}
std::size_t PhysicsWorld::BodyCount() const {
    return mImpl->bodies.size();
}
// Counts overlapping pairs with a trigger in them, as of the last step and less those ended since
// by Unregister; contacts between solid boxes are Bullet's and not included.
std::size_t PhysicsWorld::ContactCount() const {
    return mImpl->pairs.size();
}

} // namespace rr
