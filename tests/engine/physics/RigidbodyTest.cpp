/*
 * Builds bodies and colliders through the shared physics fixture, advances its world in fixed
 * steps and compares velocity, spin, position and sleep state with values worked out by hand.
 * Tests that need exact arithmetic run with gravity and ground switched off; the others let a body
 * fall, collide and settle before looking at it. Forces act only when the world steps, so a test
 * sets up the body, pushes it, steps and then reads it. Component fields such as mass, size or the
 * trigger flag are plain data, and several tests change them between steps to prove that the next
 * step picks them up.
 */
#include "engine/physics/Rigidbody.h"

#include "PhysicsFixture.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace rr::test {
namespace {

using rr::test::PrintTo;

// The tolerance applies to each component by itself, not to the length of the difference, so a
// failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Weightless space: no gravity, no ground, so one step shows a force exactly.
class Weightless : public PhysicsFixture {
public:
    // The fixture's own set-up runs first, so whatever it does to the world, the two settings made
    // here come after it and hold.
    void SetUp() override {
        PhysicsFixture::SetUp();
        world.SetGravity(glm::vec3(0.0f));
        world.SetGroundEnabled(false);
    }
};

// ---- force modes ----

struct ForceCase {
    ForceMode mode;
    float expectedSpeed; // of a 2 kg body pushed with 3 units along x for one 0.02 s step
};

class ForceModes : public Weightless, public ::testing::WithParamInterface<ForceCase> {};

// Force and Impulse divide by the mass, while Force and Acceleration are multiplied by the step
// time. Only a mass other than 1 can tell the mass-dependent modes from the others, hence the 2 kg
// box.
TEST_P(ForceModes, ChangeVelocityAsTheModeSaysAtTheNextStep) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 5, 0), glm::vec3(1.0f), 2.0f);
    auto& body = *box.GetComponent<Rigidbody>();
    body.AddForce(glm::vec3(3, 0, 0), GetParam().mode);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "nothing happens before the step";
    Step();
    ExpectNear(body.Velocity(), glm::vec3(GetParam().expectedSpeed, 0, 0), 1e-5f, "after the push");
    EXPECT_NEAR(body.AngularVelocity().x + body.AngularVelocity().y + body.AngularVelocity().z, 0.0f, 1e-6f);
    // This second step gets no new push. If the force were kept, the Force case would climb from
    // 0.03 to 0.06 here.
    Step();
    ExpectNear(body.Velocity(), glm::vec3(GetParam().expectedSpeed, 0, 0), 1e-5f, "a force lasts one step");
}

// For the 2 kg body and the 0.02 s step the expected speeds are 0.03, 0.06, 1.5 and 3, all
// different, so mixing up two modes fails at least one case.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 3.0f * kStep / 2.0f},
                                           ForceCase{ForceMode::Acceleration, 3.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 3.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 3.0f}));

// ---- explosion force ----

struct ExplosionCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    float force;
    glm::vec3 position;
    // Measured to the nearest point of the volume, not to its centre. Zero switches the falloff
    // off rather than reducing the reach to nothing.
    float radius;
    // Lowers the blast point by this much for the direction only. The falloff still uses the true
    // position: in the case with 1.5 the distance stays 1.5 of 3, giving 50 N and a speed of 0.5,
    // whereas the lowered point is about 2.12 away and would give only some 29 N.
    float upwards;
    ForceMode mode;
    glm::vec3 velocity;        // after one step
    glm::vec3 angularVelocity; // after one step
};

class Explosion : public Weightless, public ::testing::WithParamInterface<ExplosionCase> {};

// The box: 1×1×1, 2 kg, centred at (0, 0.5, 2), inertia m/6 = 1/3 about each
// axis. Seen from the origin its nearest point is (0, 0, 1.5) at d = 1.5; a
// force F along +z there has the arm (0, −0.5, −0.5) and the torque (−F/2, 0, 0).
TEST_P(Explosion, PushesFromTheBlastTowardsTheNearestPointOfTheVolume) {
    const ExplosionCase& c = GetParam();
    GameObject& box = DynamicBox("box", glm::vec3(0, 0.5f, 2), glm::vec3(1.0f), 2.0f);
    auto& body = *box.GetComponent<Rigidbody>();
    body.AddExplosionForce(c.force, c.position, c.radius, c.upwards, c.mode);
    Step();
    ExpectNear(body.Velocity(), c.velocity, 1e-4f, "velocity");
    ExpectNear(body.AngularVelocity(), c.angularVelocity, 1e-3f, "angular velocity");
}

// The radius of 1.4 falls just short of the nearest face at 1.5. In the case from inside, the
// blast is 0.2 from the centre, yet the full 100 N gives a speed of 1; falloff over that 0.2 would
// leave about 0.93.
INSTANTIATE_TEST_SUITE_P(
    Blasts, Explosion,
    ::testing::Values(
        // f·(1 − d/r) = 100·(1 − 1.5/3) = 50 N along +z: Δv = 50·0.02/2, Δω = −25·0.02·3.
        ExplosionCase{"NearestFace", 100, {0, 0, 0}, 3, 0, ForceMode::Force, {0, 0, 0.5f}, {-1.5f, 0, 0}},
        ExplosionCase{
            "NoRadiusMeansNoFalloff", 100, {0, 0, 0}, 0, 0, ForceMode::Force, {0, 0, 1}, {-3, 0, 0}},
        // From (0, −1.5, 0) to (0, 0, 1.5): along (0, 1, 1)/√2, the line through the centre.
        ExplosionCase{"UpwardsModifierLiftsTheDirection",
                      100,
                      {0, 0, 0},
                      3,
                      1.5f,
                      ForceMode::Force,
                      {0, 0.5f / std::sqrt(2.0f), 0.5f / std::sqrt(2.0f)},
                      {0, 0, 0}},
        // Inside the box: full force from the blast to the centre of mass, no spin.
        ExplosionCase{
            "FromInsideAimsAtTheCentre", 100, {0.2f, 0.5f, 2}, 3, 0, ForceMode::Force, {-1, 0, 0}, {0, 0, 0}},
        ExplosionCase{
            "OutOfRadiusDoesNothing", 100, {0, 0, 0}, 1.4f, 0, ForceMode::Force, {0, 0, 0}, {0, 0, 0}},
        // 10·(1 − 0.5) = 5 N·s: Δv = 5/2, Δω = −2.5·3.
        ExplosionCase{"AsAnImpulse", 10, {0, 0, 0}, 3, 0, ForceMode::Impulse, {0, 0, 2.5f}, {-7.5f, 0, 0}}),
    [](const ::testing::TestParamInfo<ExplosionCase>& info) { return std::string(info.param.name); });

TEST_F(Weightless, KinematicBodiesIgnoreForces) {
    GameObject& box = KinematicVolume("box", glm::vec3(0, 0.5f, 2), glm::vec3(1.0f), false);
    auto& body = *box.GetComponent<Rigidbody>();
    // The nearest face is 1.5 from the blast and the radius is 3, so being out of range cannot be
    // what keeps the box still.
    body.AddExplosionForce(100, glm::vec3(0.0f), 3);
    body.AddForce(glm::vec3(10, 0, 0), ForceMode::VelocityChange);
    Step(3);
    // Exact comparison is intended here: a kinematic body must be left untouched, not merely moved
    // very little.
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(0, 0.5f, 2));
}

TEST_F(PhysicsFixture, AThrownBoxFallsAndComesToRestOnTheGround) {
    GameObject& box = DynamicBox("car", glm::vec3(0, 0.5f, 0));
    auto& body = *box.GetComponent<Rigidbody>();
    Step(); // settle on the ground first
    // The blast sits 0.2 outside the face at z = −0.5 and 0.4 to one side of the centre. An
    // upwards value of 50 puts the origin of the push far below, so it points almost straight up,
    // and its offset from the centre makes the box tumble.
    body.AddExplosionForce(300, glm::vec3(0.4f, 0.1f, -0.7f), 2, 50);
    float highest = 0.0f;
    const int steps = StepUntil(
        [&] {
            // The predicate also records the peak height as it is evaluated. Requiring a peak
            // above 1 keeps the wait from ending while the box is still on the ground at 0.5.
            highest = std::max(highest, box.GetTransform().Position().y);
            return highest > 1.0f && (body.IsSleeping() || glm::length(body.Velocity()) < 1e-3f);
        },
        400);
    EXPECT_LT(steps, 400) << "at rest within 8 simulated seconds";
    EXPECT_GT(highest, 1.5f) << "thrown up first";
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f) << "resting on a face";
    const glm::vec3 up = box.GetTransform().Up();
    const float alignment = std::max({std::abs(up.x), std::abs(up.y), std::abs(up.z)});
    EXPECT_GT(alignment, 0.999f) << "an axis points straight up";
    // Sleep is awaited separately because the first wait may also end on low speed alone. The
    // limit of 250 steps is 5 seconds.
    EXPECT_LT(StepUntil([&] { return body.IsSleeping(); }, 250), 250) << "asleep after a few still seconds";
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f);
}

// ---- what a dynamic body lands on ----

struct LandingCase {
    const char* name;
    bool ground;
    bool supportTrigger;   // a 4×1×4 box with its top at y = 0
    bool supportKinematic; // ... moved by a kinematic body
    // When false, no support is created and the two support flags above are not read.
    bool hasSupport;
    bool fallerTrigger;
    // True expects the faller's centre at 0.5, half its height above the surface; false expects it
    // below −5.
    bool lands;
};

class Landing : public PhysicsFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, SolidsOfDynamicBodiesRestOnSolidsAndFallThroughTriggers) {
    const LandingCase& c = GetParam();
    world.SetGroundEnabled(c.ground);
    if (c.hasSupport) {
        // The top is at −0.5 + 0.5 = 0, level with the ground plane, so one resting height of 0.5
        // serves every case that lands.
        GameObject& support = Volume("support", glm::vec3(0, -0.5f, 0), glm::vec3(4, 1, 4), c.supportTrigger);
        if (c.supportKinematic) {
            support.AddComponent<Rigidbody>().isKinematic = true;
        }
    }
    GameObject& faller = DynamicBox("faller", glm::vec3(0, 3, 0));
    // Set before the first step, so the faller has its final kind from the start of the fall.
    faller.GetComponent<BoxCollider>()->isTrigger = c.fallerTrigger;
    Step(150);
    if (c.lands) {
        EXPECT_NEAR(faller.GetTransform().Position().y, 0.5f, 0.01f);
    } else {
        EXPECT_LT(faller.GetTransform().Position().y, -5.0f);
    }
}

// The values after the name are positional: ground, supportTrigger, supportKinematic, hasSupport,
// fallerTrigger, lands. NoGround is the control, showing that the faller really drops when nothing
// is beneath it.
INSTANTIATE_TEST_SUITE_P(
    Supports, Landing,
    ::testing::Values(LandingCase{"Ground", true, false, false, false, false, true},
                      LandingCase{"StaticSolid", false, false, false, true, false, true},
                      LandingCase{"KinematicSolid", false, false, true, true, false, true},
                      LandingCase{"StaticTrigger", false, true, false, true, false, false},
                      LandingCase{"NoGround", false, false, false, false, false, false},
                      LandingCase{"ATriggerFallsThroughTheGround", true, false, false, false, true, false}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, AMovingKinematicSolidPushesADynamicBody) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 0.5f, 0));
    GameObject& pusher = KinematicVolume("pusher", glm::vec3(-2, 0.5f, 0), glm::vec3(1, 1, 1), false);
    for (int k = 1; k <= 60; ++k) {
        // Moves 0.05 per step, or 2.5 m/s, ending at x = 1. The faces first meet at k = 20, when
        // the pusher's centre reaches −1. Stepping after each small move matters, as one big jump
        // would not test pushing.
        pusher.GetTransform().SetPosition(glm::vec3(-2 + 0.05f * static_cast<float>(k), 0.5f, 0));
        Step();
    }
    EXPECT_GT(box.GetTransform().Position().x, 0.9f) << "pushed ahead of the pusher's face at x = 1.5";
}

// ---- switching at run time ----

TEST_F(PhysicsFixture, KinematicAndDynamicSwitchBothWays) {
    GameObject& box = KinematicVolume("box", glm::vec3(0, 3, 0), glm::vec3(1.0f), false);
    auto& body = *box.GetComponent<Rigidbody>();
    Step(25);
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(0, 3, 0)) << "kinematic: gravity does not move it";

    // Only a field is assigned, with no call to tell the world, so the following steps must notice
    // the switch themselves.
    body.isKinematic = false;
    Step(150);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f) << "dynamic: fell onto the ground";

    body.isKinematic = true;
    // The body is made kinematic before it is moved, so gravity has no step in which to act on it
    // at the new place.
    box.GetTransform().SetPosition(glm::vec3(1, 2, 0));
    Step(25);
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(1, 2, 0)) << "kinematic again: stays where it is put";
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsFixture, MovingADynamicBodysTransformTeleportsIt) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 0.5f, 0));
    // Three seconds let the body come fully to rest, so the move below has to work on a body that
    // is no longer in motion.
    Step(150);
    box.GetTransform().SetPosition(glm::vec3(2, 4, 0));
    Step();
    EXPECT_NEAR(box.GetTransform().Position().y, 4.0f, 0.05f) << "starts falling from where it was put";
    Step(150);
    const glm::vec3 rest = box.GetTransform().Position();
    // An unchanged x shows that the move gave no sideways speed. Treated as motion, 2 units in one
    // 0.02 s step would be 100 m/s.
    EXPECT_NEAR(rest.x, 2.0f, 0.01f);
    EXPECT_NEAR(rest.y, 0.5f, 0.01f);
}

TEST_F(PhysicsFixture, TurningATriggerSolidMidFallCatchesItOnTheGround) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 5, 0));
    auto& collider = *box.GetComponent<BoxCollider>();
    collider.isTrigger = true;
    Step(10);
    // Stops the test unless the box is still well above the ground, since otherwise the switch to
    // solid would not happen in mid-fall.
    ASSERT_GT(box.GetTransform().Position().y, 2.0f);
    collider.isTrigger = false;
    Step(200);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsFixture, ResizingARestingBoxLiftsItOntoItsNewFace) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 0.5f, 0));
    Step(50);
    // The centre is still at 0.5 while the half height becomes 1, so the box starts out sunk 0.5
    // into the ground and must be pushed up to 1.
    box.GetComponent<BoxCollider>()->size = glm::vec3(2.0f);
    Step(200);
    EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f);
}

// ---- velocity and centre of mass ----

TEST_F(Weightless, AVelocitySetBeforeTheFirstStepCarriesTheBody) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 5, 0));
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity(glm::vec3(1, 0, 0));
    // A set velocity can be read back at once, unlike the effect of AddForce, which shows only
    // after a step.
    EXPECT_EQ(body.Velocity(), glm::vec3(1, 0, 0));
    Step(50);
    ExpectNear(box.GetTransform().Position(), glm::vec3(1, 5, 0), 1e-4f, "one second at 1 m/s");
}

TEST_F(Weightless, ABodySpinsAboutItsCentreOfMassNotItsOrigin) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 5, 0));
    box.GetComponent<BoxCollider>()->center = glm::vec3(0, 0, 1);
    auto& body = *box.GetComponent<Rigidbody>();
    // Read before any step, so the centre has to follow from the collider's current fields rather
    // than from simulated state.
    ExpectNear(body.WorldCenterOfMass(), glm::vec3(0, 5, 1), 1e-6f, "centre of the box");
    body.SetAngularVelocity(glm::vec3(0, glm::pi<float>(), 0)); // half a turn per second
    Step(50);
    ExpectNear(body.WorldCenterOfMass(), glm::vec3(0, 5, 1), 1e-3f, "the centre stays put");
    // Fifty steps make one second and so half a turn. The origin begins 1 behind the centre at z =
    // 1 and ends 1 in front of it, at z = 2.
    ExpectNear(box.GetTransform().Position(), glm::vec3(0, 5, 2), 1e-3f, "the origin went half way round");
}

TEST_F(Weightless, ACentralForceOnAnOffsetVolumeAddsNoSpin) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 5, 0));
    box.GetComponent<BoxCollider>()->center = glm::vec3(0.5f, 0.5f, 1);
    auto& body = *box.GetComponent<Rigidbody>();
    body.AddForce(glm::vec3(0, 0, 10), ForceMode::Impulse);
    Step();
    ExpectNear(body.AngularVelocity(), glm::vec3(0.0f), 1e-5f, "through the centre of mass");
    // The position is read afresh because the first impulse has already moved the box. Seen from
    // the centre of mass the arm is (−0.5, −0.5, −1), so an impulse of 10 along z gives an angular
    // impulse of (−5, 5, 0).
    body.AddForceAtPosition(glm::vec3(0, 0, 10), box.GetTransform().Position(), ForceMode::Impulse);
    Step();
    EXPECT_GT(glm::length(body.AngularVelocity()), 1.0f) << "at the object's origin, off the centre";
}

TEST_F(PhysicsFixture, CentreOfMassWeighsSolidVolumesOnly) {
    GameObject& car = scene.CreateGameObject("car");
    car.GetTransform().SetPosition(glm::vec3(1, 0, 0));
    auto& body = car.AddComponent<Rigidbody>();
    EXPECT_EQ(body.WorldCenterOfMass(), glm::vec3(1, 0, 0)) << "no volume: the object's position";
    auto& big = car.AddComponent<BoxCollider>();
    big.size = glm::vec3(2, 1, 1);
    // Colliders on child objects count towards the parent's body, weighted by volume: 2 for big
    // and 1 for this one.
    GameObject& front = scene.CreateGameObject("front", &car.GetTransform());
    front.GetTransform().SetLocalPosition(glm::vec3(0, 0, 3));
    front.AddComponent<BoxCollider>(); // half the volume of big
    GameObject& sensor = scene.CreateGameObject("sensor", &car.GetTransform());
    sensor.GetTransform().SetLocalPosition(glm::vec3(0, 0, -10));
    // Placed far back so that counting it would show clearly: with a volume of 1 it would pull the
    // centre to z = (0 + 3 − 10)/4 = −1.75.
    sensor.AddComponent<BoxCollider>().isTrigger = true;
    ExpectNear(body.WorldCenterOfMass(), glm::vec3(1, 0, 1), 1e-6f, "(2·0 + 1·3)/3 along z");
}

TEST_F(PhysicsFixture, ANonPositiveMassIsClampedWithAWarning) {
    GameObject& box = DynamicBox("box", glm::vec3(0, 3, 0));
    box.GetComponent<Rigidbody>()->mass = 0.0f;
    // Capturing starts before the first step because assigning the field gives no warning by
    // itself. Two steps are run to prove that the second does not repeat the message.
    LogCapture capture;
    Step(2);
    EXPECT_TRUE(capture.Contains("'box'"));
    EXPECT_EQ(capture.Lines().size(), 1u) << "said once";
    EXPECT_LT(box.GetTransform().Position().y, 3.0f) << "still simulated";
}

// ---- templates ----

TEST_F(PhysicsFixture, ClonesCopySetUpFieldsAndJoinTheWorld) {
    // Mass, size, centre and both flags are set explicitly on the original, so the copy is
    // compared with known values.
    GameObject& original = KinematicVolume("car", glm::vec3(0.0f), glm::vec3(1, 1, 2), true);
    original.GetComponent<Rigidbody>()->mass = 3.0f;
    original.GetComponent<BoxCollider>()->center = glm::vec3(0, 0.5f, 0);
    GameObject& copy = scene.Clone(original);
    const auto* body = copy.GetComponent<Rigidbody>();
    const auto* box = copy.GetComponent<BoxCollider>();
    // Fatal checks, because both pointers are dereferenced right below.
    ASSERT_NE(body, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_EQ(box->size, glm::vec3(1, 1, 2));
    EXPECT_EQ(box->center, glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(box->isTrigger);
    // No step has run, so cloning alone must have joined the copy to the world.
    EXPECT_EQ(box->World(), &world);
    EXPECT_EQ(body->World(), &world);
    // The copied collider must link to the copy's own body, not to the original's.
    EXPECT_EQ(box->AttachedRigidbody(), body);
}

} // namespace
} // namespace rr::test
