/*
 * Checks what a box collider does when things around it change: its size, centre and trigger flag,
 * the bodies above it in the hierarchy, and transforms moved by an ancestor. The objects come from
 * the shared fixture, whose volumes write their trigger events to a timeline that the tests
 * compare after a step. Two tables drive the parameterised tests: a row supplies the edits or the
 * hierarchy, and the test body supplies the fixed sequence. Edits to fields and transforms show up
 * in the log only after a Step, whereas AttachedRigidbody and Bounds are asked directly with no
 * step between.
 */
#include "engine/physics/BoxCollider.h"

#include "PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace rr::test {
namespace {

using rr::test::PrintTo;

// ---- set-up fields changed at run time ----

struct ChangeCase {
    const char* name;
    bool roadTrigger;
    std::function<void(BoxCollider& car, BoxCollider& road)> apart;    // makes them stop meeting
    std::function<void(BoxCollider& car, BoxCollider& road)> together; // and meet again
};

class RunTimeChange : public PhysicsFixture, public ::testing::WithParamInterface<ChangeCase> {};

// The edits are made between steps, so Enter, Exit and the second Enter must carry the stamps 1, 2
// and 3. The car leads each pair of lines because its collider was created first.
TEST_P(RunTimeChange, TakesEffectAtTheNextStep) {
    const ChangeCase& c = GetParam();
    auto& car = *KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true).GetComponent<BoxCollider>();
    auto& road =
        *Volume("road", glm::vec3(0.75f, 0, 0), glm::vec3(1.0f), c.roadTrigger).GetComponent<BoxCollider>();
    Step();
    EXPECT_EQ(Take(), (Lines{"1 Enter car road", "1 Enter road car"}));
    c.apart(car, road);
    EXPECT_EQ(Take(), Lines{}) << "nothing before the step";
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Exit car road", "2 Exit road car"}));
    c.together(car, road);
    Step();
    EXPECT_EQ(Take(), (Lines{"3 Enter car road", "3 Enter road car"}));
}

// Shrinking the car to 0.5 gives a half size of 0.25, which puts its face exactly on the road's
// face at 0.25; touching does not count as meeting. Moving the centre to x = −1 puts the car at
// −1.5 to −0.5, a clear gap of 0.75.
INSTANTIATE_TEST_SUITE_P(
    Fields, RunTimeChange,
    ::testing::Values(
        // The car reaches x = 0.5, the road starts at 0.25.
        ChangeCase{"Shrunk", true, [](BoxCollider& car, BoxCollider&) { car.size = glm::vec3(0.5f); },
                   [](BoxCollider& car, BoxCollider&) {
                       car.size = glm::vec3(1.0f);
                   }},
        ChangeCase{"ShrunkToTouching", true, [](BoxCollider& car, BoxCollider&) { car.size.x = 0.5f; },
                   [](BoxCollider& car, BoxCollider&) {
                       // Half of 0.502 is 0.251, so the car enters the road by 0.001, which is
                       // enough to meet where 0.5 was not.
                       car.size.x = 0.502f;
                   }},
        ChangeCase{"CentreMoved", true,
                   [](BoxCollider& car, BoxCollider&) { car.center = glm::vec3(-1, 0, 0); },
                   [](BoxCollider& car, BoxCollider&) {
                       car.center = glm::vec3(0.0f);
                   }},
        // With the road solid, the car's trigger flag alone makes the pair.
        ChangeCase{"CarTurnedSolid", false, [](BoxCollider& car, BoxCollider&) { car.isTrigger = false; },
                   [](BoxCollider& car, BoxCollider&) {
                       car.isTrigger = true;
                   }},
        ChangeCase{"BothTurnedSolid", true,
                   [](BoxCollider& car, BoxCollider& road) {
                       // Both flags have to drop, since one remaining trigger would keep the pair
                       // alive.
                       car.isTrigger = false;
                       road.isTrigger = false;
                   },
                   [](BoxCollider&, BoxCollider& road) {
                       // Only the road's flag comes back; the car stays solid and must still
                       // enter.
                       road.isTrigger = true;
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// ---- which body a collider belongs to ----

struct AttachCase {
    const char* name;
    bool bodyOnSelf;
    bool bodyOnParent;
    // Has an effect only together with bodyOnParent, as otherwise no parent body is created.
    bool parentBodyDisabled;
    bool bodyOnGrandparent;
    bool colliderDisabled;
    const char* expected; // name of the body's object, or "" for none
};

class AttachedBody : public PhysicsFixture, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(AttachedBody, IsTheNearestEnabledBodyUpTheHierarchy) {
    const AttachCase& c = GetParam();
    GameObject& grandparent = scene.CreateGameObject("grandparent");
    GameObject& parent = scene.CreateGameObject("parent", &grandparent.GetTransform());
    GameObject& self = scene.CreateGameObject("self", &parent.GetTransform());
    auto& collider = self.AddComponent<BoxCollider>();
    // The bodies arrive after the collider, so the answer must follow the hierarchy as it is now
    // and not as it was when the collider was added.
    if (c.bodyOnGrandparent) {
        grandparent.AddComponent<Rigidbody>();
    }
    if (c.bodyOnParent) {
        parent.AddComponent<Rigidbody>().SetEnabled(!c.parentBodyDisabled);
    }
    if (c.bodyOnSelf) {
        self.AddComponent<Rigidbody>();
    }
    collider.SetEnabled(!c.colliderDisabled);
    const Rigidbody* body = collider.AttachedRigidbody();
    // A null body becomes the empty string, so one comparison covers the rows that find a body and
    // those that do not.
    EXPECT_EQ(body == nullptr ? std::string() : body->GetGameObject().Name(), c.expected);
}

// A disabled parent body passes the search on: the grandparent is the answer when it has a body,
// and nothing is when it has none.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, AttachedBody,
    ::testing::Values(AttachCase{"OwnObject", true, true, false, false, false, "self"},
                      AttachCase{"Parent", false, true, false, true, false, "parent"},
                      AttachCase{"Grandparent", false, false, false, true, false, "grandparent"},
                      AttachCase{"DisabledBodyIsSkipped", false, true, true, true, false, "grandparent"},
                      AttachCase{"None", false, false, false, false, false, ""},
                      AttachCase{"OnlyADisabledBody", false, true, true, false, false, ""},
                      AttachCase{"DisabledColliderStillKnowsIt", false, true, false, false, true, "parent"}),
    [](const ::testing::TestParamInfo<AttachCase>& info) { return std::string(info.param.name); });

// One collider goes through four changes, and AttachedRigidbody must be right after each of them
// without a Step.
TEST_F(PhysicsFixture, AttachedBodyFollowsReparentingAndNewBodies) {
    GameObject& car = scene.CreateGameObject("car");
    car.AddComponent<Rigidbody>();
    GameObject& other = scene.CreateGameObject("other");
    auto& collider = scene.CreateGameObject("sensor", &car.GetTransform()).AddComponent<BoxCollider>();
    EXPECT_EQ(collider.AttachedRigidbody(), car.GetComponent<Rigidbody>());
    collider.GetTransform().SetParent(&other.GetTransform());
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    auto& added = other.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.AttachedRigidbody(), &added);
    // Two enabled bodies now lie above the collider: the one on other is one level up, the car's
    // is two.
    other.GetTransform().SetParent(&car.GetTransform());
    EXPECT_EQ(collider.AttachedRigidbody(), &added) << "the nearest still wins";
    added.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), car.GetComponent<Rigidbody>());
}

// ---- bounds ----

TEST_F(PhysicsFixture, BoundsEncloseTheTurnedScaledBox) {
    GameObject& object = scene.CreateGameObject("box");
    object.GetTransform().SetPosition(glm::vec3(1, 2, 3));
    object.GetTransform().SetLocalScale(glm::vec3(2, 1, 1));
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& box = object.AddComponent<BoxCollider>();
    box.size = glm::vec3(1, 1, 3);
    // The offset lies along the yaw axis and y is not scaled, so it stays (0, 0.5, 0) in the world
    // and the box's centre is (1, 2.5, 3).
    box.center = glm::vec3(0, 0.5f, 0);
    // Local 2×1×3 after scale; yaw 90 sends local x to world −z and local z to world +x.
    const Bounds bounds = box.Bounds();
    // A quarter turn computed in floats is not exact, hence a tolerance and not equality.
    const float kTolerance = 1e-5f;
    EXPECT_NEAR(bounds.min.x, -0.5f, kTolerance);
    EXPECT_NEAR(bounds.max.x, 2.5f, kTolerance);
    EXPECT_NEAR(bounds.min.y, 2.0f, kTolerance);
    EXPECT_NEAR(bounds.max.y, 3.0f, kTolerance);
    EXPECT_NEAR(bounds.min.z, 2.0f, kTolerance);
    EXPECT_NEAR(bounds.max.z, 4.0f, kTolerance);
}

// ---- the cached world box ----

// A collider keeps its world box between steps: moving only an ancestor
// (the car's body carries its bumper) must still move the box.
TEST_F(PhysicsFixture, ABoxMovedByAnAncestorMeetsAtTheNextStep) {
    GameObject& car = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1.0f), true);
    GameObject& body = scene.CreateGameObject("body", &car.GetTransform());
    Volume("bumper", glm::vec3(0, 0, 1), glm::vec3(0.5f), true, &body.GetTransform());
    Volume("cone", glm::vec3(10, 0, 1), glm::vec3(0.5f), true);
    // This step runs at the starting pose, so the move below has to replace a world box that
    // already exists.
    Step();
    Take();
    // The bumper lands on the cone's position (10, 0, 1). The car itself reaches only z = 0.5 and
    // the cone starts at z = 0.75, so the bumper's pair is the only one logged.
    car.GetTransform().SetPosition(glm::vec3(10, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Enter bumper cone", "2 Enter cone bumper"}));
    car.GetTransform().SetPosition(glm::vec3(0.0f));
    Step();
    EXPECT_EQ(Take(), (Lines{"3 Exit bumper cone", "3 Exit cone bumper"}));
}

} // namespace
} // namespace rr::test
