/*
 * Exercises the physics world from outside: which volumes form a contact, at which step and in
 * which order Enter, Stay and Exit arrive, what happens when objects leave or callbacks alter the
 * scene during delivery, and what ray casts return. Most tests build volumes through the fixture,
 * step the world and compare the whole log, so an extra, lost or reordered event fails as surely
 * as a wrong one. Each logged line starts with the step counter, which only the fixture's Step
 * advances; events sent between steps therefore carry the number of the last step. The order in
 * which colliders join the world decides which side of a pair hears first, so the order of
 * creation in a test matters. Destruction takes effect only at FlushDestroyed, while disabling and
 * deactivating act at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsFixture.h"
#include "engine/base/Log.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace rr::test {
namespace {

using rr::test::PrintTo;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// ---- a volume driven through another: the exact steps of Enter, Stay, Exit ----

struct SweepCase {
    const char* name;
    glm::vec3 carSize;
    float carYaw;
    bool carTrigger;
    bool roadTrigger;
    bool colliderOnChild; // the car's volume sits on a child of its body, like "Center"
    // Must agree with carSize and carYaw, since the expected steps are computed from it: a car of
    // depth 2 turned by 90° reaches 1.0 along x.
    float carHalfAlongX;  // reach of the car's volume along the motion
};

class TriggerSweep : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

// The expected log is derived from the extents alone and compared in full, so an Enter one step
// early or a missing Stay shows up.
TEST_P(TriggerSweep, EntersStaysAndExitsAtTheStepsTheExtentsGive) {
    const SweepCase& c = GetParam();
    // Steps of 1/8 keep every position exact, so the touching steps are exact too.
    constexpr float kStart = -4.0f;
    // Distance covered per step, not per second; the car is placed by hand and no velocity is
    // involved.
    constexpr float kSpeed = 0.125f;
    constexpr float kRoadHalf = 1.0f;
    GameObject& road = Volume("road", glm::vec3(0.0f), glm::vec3(2 * kRoadHalf, 1, 1), c.roadTrigger);
    GameObject& car = scene.CreateGameObject("car");
    car.AddComponent<Rigidbody>().isKinematic = true;
    // The child is also named "car", so the log reads the same whether the volume sits on the
    // body's object or below it.
    GameObject& volume = c.colliderOnChild ? scene.CreateGameObject("car", &car.GetTransform()) : car;
    auto& box = volume.AddComponent<BoxCollider>();
    box.size = c.carSize;
    box.isTrigger = c.carTrigger;
    volume.AddComponent<TriggerRecorder>();
    car.GetTransform().SetRotation(Yaw(c.carYaw));
    // If the volume belonged to no body, two static volumes would never meet and the long
    // comparison below would fail without showing why.
    ASSERT_EQ(box.AttachedRigidbody(), car.GetComponent<Rigidbody>());

    // The faces touch (and so do not meet) when the car is at ∓(road + car half).
    const int touchIn = static_cast<int>((-kRoadHalf - c.carHalfAlongX - kStart) / kSpeed);
    // With a car half of 0.5 the faces touch at step (−1.5 + 4) / 0.125 = 20 and again at (1.5 +
    // 4) / 0.125 = 44. Enter is therefore due at 21, Stay from 22 to 43, and Exit at 44.
    const int touchOut = static_cast<int>((kRoadHalf + c.carHalfAlongX - kStart) / kSpeed);
    Lines expected;
    for (int k = touchIn + 1; k <= touchOut; ++k) {
        const std::string event = k == touchIn + 1 ? " Enter " : k == touchOut ? " Exit " : " Stay ";
        // The road registered first: its side hears each event first.
        expected.push_back(std::to_string(k) + event + "road car");
        expected.push_back(std::to_string(k) + event + "car road");
    }
    // The position is set before the step, so step k sees the car at kStart + k / 8. Four more
    // steps follow the Exit to show that nothing else is sent.
    for (int k = 1; k <= touchOut + 4; ++k) {
        car.GetTransform().SetPosition(glm::vec3(kStart + kSpeed * static_cast<float>(k), 0, 0));
        Step();
    }
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(world.ContactCount(), 0u);
    (void)road;
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, TriggerSweep,
    ::testing::Values(
        SweepCase{"KinematicTriggerThroughStaticTrigger", {1, 1, 1}, 0, true, true, false, 0.5f},
        SweepCase{"KinematicSolidThroughStaticTrigger", {1, 1, 1}, 0, false, true, false, 0.5f},
        SweepCase{"KinematicTriggerThroughStaticSolid", {1, 1, 1}, 0, true, false, false, 0.5f},
        SweepCase{"LongCarTurnedAcross", {1, 1, 2}, 90, true, true, false, 1.0f},
        SweepCase{"VolumeOnAChildOfTheBody", {1, 1, 1}, 0, true, true, true, 0.5f}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// ---- the pair filter ----

struct PairCase {
    const char* name;
    // Must create a before b, as the expected lines put a first.
    std::function<void(PhysicsFixture&, Scene&)> build; // two overlapping volumes named a and b
    bool meets;
};

class PairFilter : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

// A pair needs at least one trigger and at least one enabled body, and its volumes must not belong
// to the same body. The second step separates a lasting contact, which gives Stay, from one that
// is entered anew.
TEST_P(PairFilter, MeetsOnlyWithATriggerAndABodyOfItsOwn) {
    GetParam().build(*this, scene);
    Step(2);
    if (GetParam().meets) {
        EXPECT_EQ(Take(), (Lines{"1 Enter a b", "1 Enter b a", "2 Stay a b", "2 Stay b a"}));
    } else {
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(world.ContactCount(), 0u);
    }
}

// Puts a unit volume at the origin, so two of them always coincide and only the filter can keep
// them apart. With kinematicBody false the volume belongs to the nearest enabled body above it, or
// is static if there is none.
GameObject& MakeVolume(PhysicsFixture& f, const char* name, bool trigger, bool kinematicBody,
                       Transform* parent = nullptr) {
    GameObject& object = f.Volume(name, glm::vec3(0.0f), glm::vec3(1.0f), trigger, parent);
    if (kinematicBody) {
        object.AddComponent<Rigidbody>().isKinematic = true;
    }
    return object;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairFilter,
    ::testing::Values(PairCase{"KinematicTriggerAndStaticTrigger",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", true, true);
                                   MakeVolume(f, "b", true, false);
                               },
                               true},
                      PairCase{"KinematicTriggerAndStaticSolid",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", true, true);
                                   MakeVolume(f, "b", false, false);
                               },
                               true},
                      PairCase{"KinematicSolidAndStaticTrigger",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", false, true);
                                   MakeVolume(f, "b", true, false);
                               },
                               true},
                      PairCase{"TwoKinematicTriggers",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", true, true);
                                   MakeVolume(f, "b", true, true);
                               },
                               true},
                      PairCase{"FloatingDynamicTriggerAndStaticTrigger",
                               [](PhysicsFixture& f, Scene&) {
                                   // A dynamic body counts for the filter just as a kinematic one
                                   // does. Gravity is off so that a does not fall away from b
                                   // during the steps.
                                   MakeVolume(f, "a", true, false).AddComponent<Rigidbody>().useGravity =
                                       false;
                                   MakeVolume(f, "b", true, false);
                               },
                               true},
                      PairCase{"TwoStaticTriggers",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", true, false);
                                   MakeVolume(f, "b", true, false);
                               },
                               false},
                      PairCase{"StaticTriggerAndStaticSolid",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", true, false);
                                   MakeVolume(f, "b", false, false);
                               },
                               false},
                      PairCase{"KinematicSolidAndStaticSolid",
                               [](PhysicsFixture& f, Scene&) {
                                   MakeVolume(f, "a", false, true);
                                   MakeVolume(f, "b", false, false);
                               },
                               false},
                      PairCase{"TwoTriggersOfOneBody",
                               [](PhysicsFixture& f, Scene&) {
                                   // b has no body of its own and sits below a, so both belong to
                                   // a's body and may not meet.
                                   GameObject& a = MakeVolume(f, "a", true, true);
                                   MakeVolume(f, "b", true, false, &a.GetTransform());
                               },
                               false},
                      PairCase{"TriggersOnTwoChildrenOfOneBody",
                               [](PhysicsFixture& f, Scene& scene) {
                                   // Neither volume carries a body here; they share the one on
                                   // their parent, which rules the pair out just as in the row
                                   // above.
                                   GameObject& body = scene.CreateGameObject("body");
                                   body.AddComponent<Rigidbody>().isKinematic = true;
                                   MakeVolume(f, "a", true, false, &body.GetTransform());
                                   MakeVolume(f, "b", true, false, &body.GetTransform());
                               },
                               false},
                      PairCase{
                          "DisabledBodyLeavesItsVolumesStatic",
                          [](PhysicsFixture& f, Scene&) {
                              // The body is still attached but disabled, so a counts as static,
                              // and two static volumes do not meet even when both are triggers.
                              MakeVolume(f, "a", true, true).GetComponent<Rigidbody>()->SetEnabled(false);
                              MakeVolume(f, "b", true, false);
                          },
                          false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// ---- touching faces ----

struct TouchCase {
    const char* name;
    glm::vec3 size;   // both boxes
    float yaw;        // both boxes
    // Kept apart from size because the two boxes are lined up along this axis: size (2, 1, 1) has
    // a reach of 1.0 here whatever the yaw.
    float halfAlongX; // reach of one box along its local x, in world units
    glm::vec3 origin; // where the pair sits
    float overlap;    // how far b reaches into a (negative: a gap)
    bool meets;
};

class TouchingFaces : public PhysicsFixture, public ::testing::WithParamInterface<TouchCase> {};

// Rotations and large coordinates add float rounding to the gap. The epsilon has to absorb that in
// the touching rows and still let an overlap of 1e-3 through.
TEST_P(TouchingFaces, MeetOnlyWhenPenetrationPassesTheEpsilon) {
    const TouchCase& c = GetParam();
    const glm::quat rotation = Yaw(c.yaw);
    GameObject& a = KinematicVolume("a", c.origin, c.size, true);
    a.GetTransform().SetRotation(rotation);
    // The offset is turned with the boxes, so b lies along a's own x axis and face meets face at
    // every yaw. With a reach of 0.5 and an overlap of 1e-3 the centres are 0.999 apart.
    const glm::vec3 offset = rotation * glm::vec3(2 * c.halfAlongX - c.overlap, 0, 0);
    GameObject& b = Volume("b", c.origin + offset, c.size, true);
    b.GetTransform().SetRotation(rotation);
    Step();
    EXPECT_EQ(Take(), (c.meets ? Lines{"1 Enter a b", "1 Enter b a"} : Lines{}));
}

INSTANTIATE_TEST_SUITE_P(
    Faces, TouchingFaces,
    ::testing::Values(TouchCase{"Touching", {1, 1, 1}, 0, 0.5f, {0, 0, 0}, 0.0f, false},
                      TouchCase{"BelowEpsilon", {1, 1, 1}, 0, 0.5f, {0, 0, 0}, 1e-6f, false},
                      TouchCase{"Overlapping", {1, 1, 1}, 0, 0.5f, {0, 0, 0}, 1e-3f, true},
                      TouchCase{"Apart", {1, 1, 1}, 0, 0.5f, {0, 0, 0}, -1e-3f, false},
                      TouchCase{"TouchingTurned", {2, 1, 1}, 90, 1.0f, {0, 0, 0}, 0.0f, false},
                      TouchCase{"OverlappingTurned", {2, 1, 1}, 90, 1.0f, {0, 0, 0}, 1e-3f, true},
                      TouchCase{"TouchingAtAnAngle", {1, 1, 2}, 37, 0.5f, {0, 0, 0}, 0.0f, false},
                      TouchCase{"OverlappingAtAnAngle", {1, 1, 2}, 37, 0.5f, {0, 0, 0}, 1e-3f, true},
                      TouchCase{"TouchingFarOut", {1, 1, 2}, 0, 0.5f, {37.25f, 0.5f, -12.5f}, 0.0f, false},
                      TouchCase{
                          "OverlappingFarOut", {1, 1, 2}, 0, 0.5f, {37.25f, 0.5f, -12.5f}, 1e-3f, true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// The parent's scale of 2 turns a's size of 0.5 into 1, so a reaches x = 0.5, exactly where b
// begins. With the scale ignored a would reach 0.25 and the second half of the test would log
// nothing.
TEST_F(PhysicsFixture, ScaleOfTheHierarchyShapesTheVolume) {
    GameObject& parent = scene.CreateGameObject("parent");
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    parent.AddComponent<Rigidbody>().isKinematic = true;
    Volume("a", glm::vec3(0.0f), glm::vec3(0.5f), true, &parent.GetTransform()); // 1 unit in the world
    GameObject& b = Volume("b", glm::vec3(1.0f, 0, 0), glm::vec3(1.0f), true);   // touches a's face
    Step();
    EXPECT_EQ(Take(), Lines{});
    // Now b begins at 0.499, which is 0.001 inside a.
    b.GetTransform().SetPosition(glm::vec3(0.999f, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Enter a b", "2 Enter b a"}));
}

// ---- delivery order ----

TEST_F(PhysicsFixture, DeliversExitsThenEntersThenStaysInRegistrationOrder) {
    // The car registers first, so it hears before the other side in each pair below. The p volumes
    // are static and never meet one another, even where they overlap.
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Volume("p1", glm::vec3(0.75f, 0, 0), glm::vec3(1.0f), true);
    Volume("p2", glm::vec3(-0.75f, 0, 0), glm::vec3(1.0f), true);
    Step();
    EXPECT_EQ(Take(), (Lines{"1 Enter car p1", "1 Enter p1 car", "1 Enter car p2", "1 Enter p2 car"}));
    // p3 registers after p1 and p2, so its Enter follows p2's Exit; p1 stays.
    Volume("p3", glm::vec3(0.0f, 0.75f, 0), glm::vec3(1.0f), true);
    // The car now spans x from 0 to 1. It loses p2, which ends at −0.25, keeps p1, and reaches p3,
    // which spans −0.5 to 0.5 and overlaps it in y from 0.25 to 0.5. One step thus yields all
    // three kinds of event.
    car.GetTransform().SetPosition(glm::vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Exit car p2", "2 Exit p2 car", "2 Enter car p3", "2 Enter p3 car",
                             "2 Stay car p1", "2 Stay p1 car"}));
}

// Counts events on an object that is not itself a recorder.
class Counter : public ComponentOf<Counter> {
public:
    // Enter, Stay and Exit share one total, so two steps of contact count as 2: an Enter and a
    // Stay.
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

TEST_F(PhysicsFixture, EveryComponentOfTheVolumesObjectHearsIncludingDisabledOnes) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    auto& enabled = car.AddComponent<Counter>();
    auto& disabled = car.AddComponent<Counter>();
    // Disabling this component must not silence it; only the collider's own state decides about
    // the contact.
    disabled.SetEnabled(false);
    GameObject& child = scene.CreateGameObject("child", &car.GetTransform());
    auto& onChild = child.AddComponent<Counter>(); // no collider of its own: hears nothing
    Volume("road", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Step(2);
    EXPECT_EQ(enabled.events, 2);
    EXPECT_EQ(disabled.events, 2);
    EXPECT_EQ(onChild.events, 0);
}

// ---- leaving ends contacts at once ----

struct RemovalCase {
    const char* name;
    std::function<void(Scene&, GameObject& car)> remove;
    // Called after the pair has been forgotten. It stays empty for the rows that destroy
    // something, where there is nothing left to switch on.
    std::function<void(GameObject& car)> restore; // empty: gone for good
    bool deferred;                                // the Exit waits for the end of the frame
};

class Removal : public PhysicsFixture, public ::testing::WithParamInterface<RemovalCase> {};

// The steps run 1 and 2 together, 3 and 4 after the removal, and 5 after the restore. The Exit is
// sent outside any step and so still carries the number 2.
TEST_P(Removal, EndsEveryPairWithExitToBothSidesThenStartsFresh) {
    const RemovalCase& c = GetParam();
    GameObject& holder = scene.CreateGameObject("holder");
    // The holder gives the parent rows something above the car to deactivate or destroy. It has no
    // collider or body and takes no part in the contact itself.
    GameObject& car = Volume("car", glm::vec3(0.0f), glm::vec3(1.0f), true, &holder.GetTransform());
    car.AddComponent<Rigidbody>().isKinematic = true;
    Volume("road", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Step(2);
    EXPECT_EQ(Take(), (Lines{"1 Enter car road", "1 Enter road car", "2 Stay car road", "2 Stay road car"}));

    c.remove(scene, car);
    if (c.deferred) {
        EXPECT_EQ(Take(), Lines{}) << "destruction waits for the end of the frame";
        // Destroy only marks the target; the flush is what takes the collider out of the world and
        // sends the Exit.
        scene.FlushDestroyed();
    }
    EXPECT_EQ(Take(), (Lines{"2 Exit car road", "2 Exit road car"}));
    EXPECT_EQ(world.ContactCount(), 0u);
    Step(2);
    EXPECT_EQ(Take(), Lines{}) << "the pair is forgotten";
    // In the rows that destroy the object or its parent, car refers to a destroyed object from
    // here on, so the test must return before touching it again.
    if (!c.restore) {
        return;
    }
    c.restore(car);
    Step();
    // A fresh registration: the car now comes after the road.
    EXPECT_EQ(Take(), (Lines{"5 Enter road car", "5 Enter car road"}));
}

// Disabling the collider, deactivating its object or deactivating the parent must all end the pair
// at once and allow it to form again. The three ways of destroying must give the same Exit lines,
// only later.
INSTANTIATE_TEST_SUITE_P(
    Ways, Removal,
    ::testing::Values(
        RemovalCase{"ColliderDisabled",
                    [](Scene&, GameObject& car) { car.GetComponent<BoxCollider>()->SetEnabled(false); },
                    [](GameObject& car) { car.GetComponent<BoxCollider>()->SetEnabled(true); }, false},
        RemovalCase{"ObjectDeactivated", [](Scene&, GameObject& car) { car.SetActive(false); },
                    [](GameObject& car) { car.SetActive(true); }, false},
        RemovalCase{
            "ParentDeactivated",
            [](Scene&, GameObject& car) { car.GetTransform().Parent()->GetGameObject().SetActive(false); },
            [](GameObject& car) { car.GetTransform().Parent()->GetGameObject().SetActive(true); }, false},
        RemovalCase{"ObjectDestroyed", [](Scene& scene, GameObject& car) { scene.Destroy(car); }, {}, true},
        RemovalCase{"ParentDestroyed",
                    [](Scene& scene, GameObject& car) {
                        scene.Destroy(car.GetTransform().Parent()->GetGameObject());
                    },
                    {},
                    true},
        RemovalCase{"ColliderDestroyed",
                    [](Scene& scene, GameObject& car) { scene.Destroy(*car.GetComponent<BoxCollider>()); },
                    {},
                    true}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// Unlike a collider that leaves, a body that leaves sends nothing at once: the pair is judged
// again at the next step, and only then fails the filter.
TEST_F(PhysicsFixture, ABodyThatLeavesTurnsItsVolumesStaticAtTheNextStep) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Volume("road", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Step();
    Take();
    car.GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(Take(), Lines{}) << "the collider itself is still there";
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Exit car road", "2 Exit road car"})) << "static–static never meets";
}

// ---- callbacks that change the world mid-delivery ----

// Runs an action from inside a trigger callback.
class Saboteur : public ComponentOf<Saboteur> {
public:
    // Receives the component itself and the other side's collider, so a table row can act on
    // either without capturing anything.
    std::function<void(Saboteur&, Collider&)> onEnter;
    std::function<void(Saboteur&, Collider&)> onStay;
    void OnTriggerEnter(Collider& other) override {
        // Calling an empty std::function throws, and most rows set only one of the two actions.
        if (onEnter) {
            onEnter(*this, other);
        }
    }
    void OnTriggerStay(Collider& other) override {
        if (onStay) {
            onStay(*this, other);
        }
    }
};

// An action left as {} does nothing for that event.
struct SabotageCase {
    const char* name;
    std::function<void(Saboteur&, Collider&)> onEnter;
    std::function<void(Saboteur&, Collider&)> onStay;
};

class Sabotage : public PhysicsFixture, public ::testing::WithParamInterface<SabotageCase> {};

// Asks only that the log be consistent, not that it match a fixed text: for each listener and
// partner, no second Enter while together, and no Stay or Exit while apart. The exact order is
// pinned down by the single tests further below.
TEST_P(Sabotage, KeepsTheTimelineWellFormed) {
    // On the car the saboteur comes before the recorder, on the roads after it.
    GameObject& car = scene.CreateGameObject("car");
    auto& carBox = car.AddComponent<BoxCollider>();
    // The car spans −1.5 to 1.5 and so overlaps all four roads at once. The roads are 0.9 wide
    // with centres 1 apart, which leaves gaps of 0.1, so they do not meet one another at the
    // start.
    carBox.size = glm::vec3(3.0f);
    carBox.isTrigger = true;
    car.AddComponent<Rigidbody>().isKinematic = true;
    // Components on an object are called in the order they were added. Having the saboteur ahead
    // of the recorder here and behind it on the roads covers a change made before and after the
    // log entry.
    auto& saboteur = car.AddComponent<Saboteur>();
    saboteur.onEnter = GetParam().onEnter;
    saboteur.onStay = GetParam().onStay;
    car.AddComponent<TriggerRecorder>();
    for (int i = 0; i < 4; ++i) {
        // The names must differ, because the check of the timeline keeps its state under the text
        // "own other" and would mix up two roads with the same name.
        GameObject& road =
            KinematicVolume("road" + std::to_string(i), glm::vec3(-1.5f + static_cast<float>(i), 0, 0),
                            glm::vec3(0.9f), true);
        auto& saboteur = road.AddComponent<Saboteur>();
        saboteur.onEnter = GetParam().onEnter;
        saboteur.onStay = GetParam().onStay;
    }
    // The flush after each step plays the end of a frame, so objects destroyed by a callback
    // really go before the next step.
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        scene.FlushDestroyed();
    }
    const Lines lines = Take();
    EXPECT_EQ(TimelineViolation(lines), "");
    // An empty log has no violation either, so without this line a world that delivers nothing
    // would pass.
    EXPECT_FALSE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, Sabotage,
    ::testing::Values(
        SabotageCase{"EnterDeactivatesTheOther",
                     [](Saboteur&, Collider& other) { other.GetGameObject().SetActive(false); },
                     {}},
        SabotageCase{"EnterDestroysTheOther",
                     [](Saboteur&, Collider& other) { Scene::Current()->Destroy(other.GetGameObject()); },
                     {}},
        SabotageCase{"EnterDisablesItsOwnCollider",
                     [](Saboteur& self, Collider&) { self.GetComponent<BoxCollider>()->SetEnabled(false); },
                     {}},
        SabotageCase{"EnterDisablesTheOtherAndReenablesIt",
                     [](Saboteur&, Collider& other) {
                         // Disabling ends the contact and enabling registers the collider afresh,
                         // so the pair may enter again later, but never without an Exit in between
                         // for a side that heard Enter.
                         other.SetEnabled(false);
                         other.SetEnabled(true);
                     },
                     {}},
        SabotageCase{"StayDestroysItself",
                     {},
                     [](Saboteur& self, Collider&) {
                         // The object is only marked here. It stays alive until the flush, so the
                         // callback that is running does not lose its own component.
                         Scene::Current()->Destroy(self.GetGameObject());
                     }},
        SabotageCase{"StayDeactivatesItself",
                     {},
                     [](Saboteur& self, Collider&) {
                         // Unlike Destroy this takes effect at once, while the world is still
                         // handing out Stay events for this very collider.
                         self.GetGameObject().SetActive(false);
                     }},
        SabotageCase{"EnterAdoptsTheOther",
                     [](Saboteur& self, Collider& other) {
                         // Both sides run this action. Once one has adopted the other, the reverse
                         // call would make a parent the child of its own child; the test in both
                         // directions prevents such a loop.
                         if (!other.GetTransform().IsChildOf(self.GetTransform()) &&
                             !self.GetTransform().IsChildOf(other.GetTransform())) {
                             other.GetTransform().SetParent(&self.GetTransform());
                         }
                     },
                     {}},
        SabotageCase{"EnterAddsAComponentAndAVolume",
                     [](Saboteur& self, Collider&) {
                         // The counter doubles as a mark that this saboteur has already acted.
                         // Without it every Enter, including those caused by the new volumes,
                         // would add yet another one.
                         if (self.GetComponent<Counter>() != nullptr) {
                             return;
                         }
                         self.GetGameObject().AddComponent<Counter>();
                         Scene& scene = *Scene::Current();
                         // The component count has grown since any earlier call, because each call
                         // adds components, so the names differ and the timeline check can tell
                         // the pairs apart.
                         const std::string name = "late" + std::to_string(scene.ComponentCount());
                         scene.CreateGameObject(name).AddComponent<BoxCollider>().isTrigger = true;
                     },
                     {}}),
    [](const ::testing::TestParamInfo<SabotageCase>& info) { return std::string(info.param.name); });

// The car's recorder comes before the saboteur and logs the Enter first. Deactivating the road
// then ends the pair at once: the car has heard Enter and is owed an Exit, while the road has
// heard nothing and gets neither.
TEST_F(PhysicsFixture, ASideThatGoesMidEnterHearsNothingButTheOtherHearsExit) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Volume("r1", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Volume("r2", glm::vec3(-0.5f, 0, 0), glm::vec3(1.0f), true);
    car.AddComponent<Saboteur>().onEnter = [](Saboteur&, Collider& other) {
        other.GetGameObject().SetActive(false);
    };
    Step();
    // Each pair is closed before the next one is entered, so both Exit lines carry step 1 and
    // stand right behind their own Enter.
    EXPECT_EQ(Take(), (Lines{"1 Enter car r1", "1 Exit car r1", "1 Enter car r2", "1 Exit car r2"}));
    EXPECT_EQ(world.ContactCount(), 0u);
}

// Here the saboteur runs before the recorder, so the pair is already over when the recorder's turn
// comes. It must still be told Enter first, or its Exit would arrive for a contact it never heard
// of.
TEST_F(PhysicsFixture, APairEndedMidEventReachesTheRestOfTheObjectBeforeItsExit) {
    GameObject& car = scene.CreateGameObject("car");
    car.AddComponent<BoxCollider>().isTrigger = true;
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<Saboteur>().onEnter = [](Saboteur&, Collider& other) {
        other.GetGameObject().SetActive(false);
    };
    car.AddComponent<TriggerRecorder>(); // after the saboteur
    Volume("man", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Step();
    EXPECT_EQ(Take(), (Lines{"1 Enter car man", "1 Exit car man"}))
        << "the man never heard Enter, so no Exit";
}

// Reparenting changes the attached body at once, but the contact is only judged again in a step.
TEST_F(PhysicsFixture, AdoptionIntoTheBodyIsSeenAtTheNextStep) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    GameObject& road = Volume("road", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    Step();
    Take();
    road.GetTransform().SetParent(&car.GetTransform());
    EXPECT_EQ(road.GetComponent<BoxCollider>()->AttachedRigidbody(), car.GetComponent<Rigidbody>());
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Exit car road", "2 Exit road car"})) << "one body never meets itself";
    // With no parent the road is static again and can meet the car. The collider never left the
    // world, so the car keeps its place in front, unlike after a collider has been switched off
    // and on.
    road.GetTransform().SetParent(nullptr);
    Step();
    EXPECT_EQ(Take(), (Lines{"3 Enter car road", "3 Enter road car"}));
}

// Destroy differs from deactivating in the middle of a delivery: the man is still there until the
// flush, so he hears his Enter as well and both sides get an Exit. The flush comes before the next
// step, so all four lines are stamped 1.
TEST_F(PhysicsFixture, DestroyingTheOtherMidEnterStillEntersBothThenExitsAtTheEndOfTheFrame) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Volume("man", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    car.AddComponent<Saboteur>().onEnter = [](Saboteur&, Collider& other) {
        Scene::Current()->Destroy(other.GetGameObject());
    };
    Step();
    scene.FlushDestroyed();
    EXPECT_EQ(Take(), (Lines{"1 Enter car man", "1 Enter man car", "1 Exit car man", "1 Exit man car"}));
}

// ---- life of the world itself ----

TEST(PhysicsWorldLifetime, EitherSideMayGoFirst) {
    for (const bool worldFirst : {true, false}) {
        auto scene = std::make_unique<Scene>();
        auto world = std::make_unique<PhysicsWorld>();
        // Components join the world that is current when they are created, so this has to come
        // before the first AddComponent.
        PhysicsWorld::SetCurrent(world.get());
        GameObject& car = scene->CreateGameObject("car");
        car.AddComponent<Rigidbody>().isKinematic = false;
        auto& box = car.AddComponent<BoxCollider>();
        auto& road = scene->CreateGameObject("road").AddComponent<BoxCollider>();
        road.isTrigger = true;
        world->Step(kStep);
        // The contact must exist before anything is torn down, so that the teardown has a live
        // pair to deal with.
        EXPECT_EQ(world->ContactCount(), 1u);
        if (worldFirst) {
            // The scene is still alive, so box may be read afterwards. The current pointer must
            // have been cleared by the world itself, as nothing here resets it.
            world.reset();
            EXPECT_EQ(box.World(), nullptr) << "inert once the world is gone";
            EXPECT_EQ(PhysicsWorld::Current(), nullptr);
            scene.reset();
        } else {
            scene.reset();
            EXPECT_EQ(world->ColliderCount(), 0u);
            EXPECT_EQ(world->BodyCount(), 0u);
            EXPECT_EQ(world->ContactCount(), 0u);
            // An empty world must still step without reaching for the colliders and bodies that
            // are gone.
            world->Step(kStep);
            PhysicsWorld::SetCurrent(nullptr);
        }
    }
}

TEST(PhysicsWorldLifetime, WithoutACurrentWorldVolumesStayInertAndSayItOnce) {
    Scene scene;
    PhysicsWorld::SetCurrent(nullptr);
    // Has to exist before the components do, since the message is logged while they are created.
    LogCapture capture;
    auto& first = scene.CreateGameObject("first").AddComponent<BoxCollider>();
    scene.CreateGameObject("second").AddComponent<Rigidbody>();
    EXPECT_EQ(first.World(), nullptr);
    // Two components are created without a world but only one line is logged, and it names the
    // first.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("'first'"));
}

TEST_F(PhysicsFixture, NonPositiveStepIsRefusedWithAWarning) {
    KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Volume("road", glm::vec3(0.5f, 0, 0), glm::vec3(1.0f), true);
    LogCapture capture;
    // Calls the world directly and not the fixture's Step, which would pass a valid duration. The
    // two volumes overlap, so an empty log shows that the refused step did no contact work at all.
    world.Step(0.0f);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_TRUE(capture.Contains("must be positive"));
}

// ---- ray casts ----

class Raycasts : public PhysicsFixture {
protected:
    void SetUp() override {
        // The base set-up makes the scene and the world current and must run first; volumes
        // created before it would join no world.
        PhysicsFixture::SetUp();
        // Seen from the origin along z, near starts at 4.5, middle at 7.5 and far at 11. The one
        // in the middle is solid and the others are triggers; aside stands at x = 3, clear of that
        // line.
        near = &Volume("near", glm::vec3(0, 0, 5), glm::vec3(1.0f), true);
        middle = &Volume("middle", glm::vec3(0, 0, 8), glm::vec3(1.0f), false);
        far = &KinematicVolume("far", glm::vec3(0, 0, 12), glm::vec3(2.0f), true);
        Volume("aside", glm::vec3(3, 0, 6), glm::vec3(1.0f), true);
    }
    std::string Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 100.0f,
                     const RaycastFilter& filter = {}) {
        RaycastHit hit;
        // The hit is read only when the cast succeeds, so no collider is touched on a miss.
        return world.Raycast(origin, direction, maxDistance, hit, filter)
                   ? hit.collider->GetGameObject().Name()
                   : "none";
    }
    // These point at objects owned by the scene, which outlives every use of them in a test.
    GameObject* near = nullptr;
    GameObject* middle = nullptr;
    GameObject* far = nullptr;
};

TEST_F(Raycasts, PicksTheNearestTriggersIncluded) {
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back as 4.5, so it is measured in world
    // units and not in multiples of the vector. No step has run: casts do not depend on one.
    ASSERT_TRUE(world.Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 2), 100.0f, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, glm::vec3(0, 0, 4.5f));
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
}

// The checks build on each other: each takes away the volume that answered before, so their order
// matters.
TEST_F(Raycasts, SkipsWhatIsDisabledFilteredOutOfReachOrAroundTheOrigin) {
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 4.4f), "none") << "out of reach";
    // near is taken out by its collider and middle by its whole object, and the ray has to pass
    // through both.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)), "middle");
    middle->SetActive(false);
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)), "far");
    const RaycastFilter solidsOnly = [](const Collider& c) {
        return !c.isTrigger;
    };
    // far is the only volume left on the line and is a trigger, so the filter rejects it.
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100.0f, solidsOnly), "none");
    EXPECT_EQ(Cast(glm::vec3(0, 0, 12), glm::vec3(0, 0, 1)), "none") << "a ray from inside misses that box";
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1)), "none") << "behind the origin";
}

// The box now starts at z = 1.5, in front of near at 4.5. The cast must use the new position
// although no step has run since the move.
TEST_F(Raycasts, FollowsTransformsMovedSinceTheLastStep) {
    middle->GetTransform().SetPosition(glm::vec3(0, 0, 2));
    EXPECT_EQ(Cast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)), "middle");
}

TEST_F(Raycasts, HitsATurnedBoxOnItsFace) {
    far->GetTransform().SetRotation(Yaw(45.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(glm::vec3(-5, 0, 11), glm::vec3(1, 0, 0), 100.0f, hit));
    // Turned 45°, the box of half size 1 is the diamond |x + z| ≤ √2, |x − z| ≤ √2
    // about its centre; the line one unit short of the centre enters it at x = 1 − √2.
    EXPECT_EQ(hit.collider, far->GetComponent<BoxCollider>());
    // The ray starts at x = −5 and enters at 1 − √2 ≈ −0.414, which makes about 4.586.
    EXPECT_NEAR(hit.distance, 6.0f - std::sqrt(2.0f), 1e-5f);
    // The dot product of two unit vectors is 1 only if they point the same way, so this compares
    // the slanted normal without demanding exact components.
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(glm::vec3(-1, 0, -1))), 1.0f, 1e-5f);
}

// The whole line is reported here, triggers and solids alike, where Raycast would stop at near.
TEST_F(Raycasts, AllHitsComeNearestFirst) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : world.RaycastAll(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100.0f)) {
        names.push_back(hit.collider->GetGameObject().Name());
    }
    EXPECT_EQ(names, (Lines{"near", "middle", "far"}));
}

} // namespace
} // namespace rr::test
