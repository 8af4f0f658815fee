/*
 * Exercises how parked cars and obstacles react to contact: a tilt that peaks at 10 degrees and
 * returns to rest, a bounce, a puff or a lost level. A test describes a lot in a LotPlan, builds
 * it, and starts a reaction with a touching volume, a drag, or a direct CarVibrate or AnimObs
 * call. It then advances physics in small steps and reads tilt, isVibarte and touch status in
 * between. MotionSettings::reduced is static state, so the tests that set it also put it back.
 */
#include "TrafficFixture.h"
#include "game/core/MotionSettings.h"

#include <cmath>

namespace traffic_test {
namespace {

using Vibrate = CarControler::VibrateDirection;

struct ShakeCase {
    const char* name;
    glm::vec3 probe; // where a touching car's volume sits, beside the parked car at the origin
    Vibrate direction;
    // Used directly as an index into the Euler angles, so 2 - axis names the other horizontal
    // axis: 0 gives 2 and 2 gives 0.
    int axis;   // 0 pitch (local x), 2 roll (local z)
    float sign; // of the first tilt
};

class CheckCollideTest : public TrafficFixture, public ::testing::WithParamInterface<ShakeCase> {
protected:
    // A kinematic "Car" volume placed at `at`: touches whatever it overlaps.
    rr::GameObject& Probe(glm::vec3 at) {
        rr::GameObject& probe = loop.GetScene().CreateGameObject("Probe");
        // The object stays inactive until its tag, place, body and trigger box are set, so it
        // joins the simulation already complete and not as a half-built volume.
        probe.SetActive(false);
        probe.SetTag("Car");
        probe.GetTransform().SetPosition(at);
        auto& body = probe.AddComponent<rr::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& box = probe.AddComponent<rr::BoxCollider>();
        box.isTrigger = true;
        box.size = {0.2f, 1.0f, 0.2f};
        // Raises the one-unit-high box by half its height, so it spans y 0 to 1 above the given
        // position. With the probe at x 0.45 and a width of 0.2 it covers x 0.35 to 0.55.
        box.center = {0.0f, 0.5f, 0.0f};
        probe.SetActive(true);
        return probe;
    }

    CarControler& Parked() {
        LotPlan lot;
        lot.ring = false;
        lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
        Build(lot);
        Steps(1);
        return Car(0);
    }

    float Tilt(const CarControler& car, int axis) const {
        // Wrapping makes the tilt signed: a local angle of 350 degrees reads as -10, so the
        // direction of a swing can be compared and its peak found.
        return rr::Angles::Wrap180(car.curBody->GetTransform().LocalEulerAngles()[axis]);
    }
};

TEST_P(CheckCollideTest, AParkedCarShakesAwayFromTheTouchedSideAndSettles) {
    const ShakeCase& c = GetParam();
    CarControler& car = Parked();
    Probe(c.probe);
    // A single step has to be enough for the contact to be noticed and the shake to start, since
    // the flags are read right after it.
    Steps(1);
    EXPECT_EQ(car._vibrateDirection, c.direction);
    EXPECT_TRUE(car.isVibarte);
    float extreme = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        const float tilt = Tilt(car, c.axis);
        // Compares magnitudes but stores the signed value. The strict comparison keeps the earlier
        // of two equal peaks, so a swing back to the other side cannot replace the first tilt
        // unless it is larger.
        if (std::fabs(tilt) > std::fabs(extreme)) {
            extreme = tilt;
        }
        EXPECT_NEAR(Tilt(car, 2 - c.axis), 0.0f, 1e-3f) << "only one axis moves";
    }
    EXPECT_NEAR(extreme, 10.0f * c.sign, 1e-2f);
    // The probe still touches the car here, so this also shows that a lasting contact does not
    // keep the shake going.
    EXPECT_NEAR(Tilt(car, c.axis), 0.0f, 1e-3f);
    EXPECT_FALSE(car.isVibarte);
    EXPECT_EQ(car._vibrateDirection, Vibrate::None);
}

// The expected direction is opposite to the touched side: a probe at x 0.45 gives Left and a roll
// of +10, one at x -0.45 gives Right and -10.
INSTANTIATE_TEST_SUITE_P(Sides, CheckCollideTest,
                         ::testing::Values(ShakeCase{"Right", {0.45f, 0.0f, 0.0f}, Vibrate::Left, 2, 1.0f},
                                           ShakeCase{"Left", {-0.45f, 0.0f, 0.0f}, Vibrate::Right, 2, -1.0f},
                                           ShakeCase{"Front", {0.0f, 0.0f, 0.85f}, Vibrate::Back, 0, -1.0f},
                                           ShakeCase{"Back", {0.0f, 0.0f, -0.85f}, Vibrate::Front, 0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using CheckCollideRulesTest = CheckCollideTest;

// The tests under this alias run with TEST_F and so have no parameter; calling GetParam in them
// would fail.
TEST_F(CheckCollideRulesTest, ACarThatHasYieldedOrIsBusyDoesNotShake) {
    CarControler& car = Parked();
    car.isWait = true;
    rr::GameObject& probe = Probe({0.45f, 0.0f, 0.0f});
    Steps(20);
    EXPECT_NEAR(Tilt(car, 2), 0.0f, 1e-4f);
    EXPECT_FALSE(car.isVibarte);
    // The first probe has to go, and a step has to pass, before the second half, or two volumes
    // would be touching the car at once.
    loop.GetScene().Destroy(probe);
    Steps(1);

    car.isWait = false;
    // The first half checks only the tilt and the flag, not the direction, so the direction is set
    // back by hand. The None expected below then speaks for the second probe alone.
    car._vibrateDirection = Vibrate::None;
    car._touchStatus = CarControler::TouchStatus::Enter;
    Probe({-0.45f, 0.0f, 0.0f});
    Steps(20);
    EXPECT_EQ(car._vibrateDirection, Vibrate::None);
    EXPECT_NEAR(Tilt(car, 2), 0.0f, 1e-4f);
}

TEST_F(CheckCollideRulesTest, AShakeAskedForDuringAShakeIsDropped) {
    CarControler& car = Parked();
    car.CarVibrate(Vibrate::Left);
    // No step runs between the two calls, so the second arrives while the first shake has barely
    // begun. If it were added or queued, the peak would pass 10 degrees or the car would still be
    // tilted after 20 steps.
    car.CarVibrate(Vibrate::Left);
    float extreme = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        extreme = std::max(extreme, Tilt(car, 2));
    }
    EXPECT_NEAR(extreme, 10.0f, 1e-2f);
    EXPECT_NEAR(Tilt(car, 2), 0.0f, 1e-3f);
}

// Obstacles rock back to the attitude they had, and a driving car bounces off.
TEST_F(CheckCollideRulesTest, AnObstacleRocksBackToItsAttitudeAndIgnoresHitsWhileRocking) {
    LotPlan lot;
    lot.ring = false;
    lot.obstacles = {{0.0f, 0.0f, 0.0f}};
    Build(lot);
    auto& obstacle =
        *gm->curLevel->GetTransform().Find("Obstacles/0")->GetGameObject().GetComponent<ObstacleVibrate>();
    rr::Transform& transform = obstacle.GetTransform();
    // A yaw of 30 degrees makes the resting attitude differ from zero, so a rock that ended by
    // resetting the rotation would fail the y check.
    transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // Three rounds on the same obstacle would expose a rest attitude that drifts a little with
    // each hit.
    for (int hit = 0; hit < 3; ++hit) {
        obstacle.AnimObs();
        Steps(2);
        obstacle.AnimObs(); // during the rock: dropped
        float lowest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            lowest = std::min(lowest, rr::Angles::Wrap180(transform.LocalEulerAngles().x));
        }
        EXPECT_NEAR(lowest, -10.0f, 1e-2f);
        EXPECT_FALSE(obstacle.isVibarte);
        EXPECT_NEAR(rr::Angles::Wrap180(transform.LocalEulerAngles().x), 0.0f, 1e-3f);
        EXPECT_NEAR(transform.LocalEulerAngles().y, 30.0f, 1e-3f);
    }
}

// With reduced motion on, a shake or a rock moves nothing but keeps its time:
// a second one asked for during it is still dropped, and it ends as it would.
TEST_F(CheckCollideRulesTest, ReducedMotionKeepsShakesAndRocksStillButTimed) {
    struct MotionOff {
        // The constructor sets the flag and the destructor clears it when the test's scope ends,
        // so later tests in the same process do not inherit reduced motion.
        MotionOff() { MotionSettings::reduced = true; }
        ~MotionOff() { MotionSettings::reduced = false; }
    } off;
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    lot.obstacles = {{4.0f, 0.0f, 0.0f}};
    Build(lot);
    Steps(1);
    CarControler& car = Car(0);
    auto& obstacle =
        *gm->curLevel->GetTransform().Find("Obstacles/0")->GetGameObject().GetComponent<ObstacleVibrate>();
    car.CarVibrate(Vibrate::Left);
    obstacle.AnimObs();
    struct Moment {
        int steps; // physics steps of 0.02 s since the start
        bool busy;
    };
    int done = 0;
    for (const Moment moment : {Moment{5, true}, Moment{12, false}}) {
        // Moments count from the start, so only the difference is stepped: 5 steps first, then 12
        // - 5 = 7 more.
        Steps(moment.steps - done);
        done = moment.steps;
        EXPECT_EQ(car.isVibarte, moment.busy) << moment.steps;
        EXPECT_EQ(obstacle.isVibarte, moment.busy) << moment.steps;
        EXPECT_NEAR(Tilt(car, 2), 0.0f, 1e-4f);
        EXPECT_NEAR(rr::Angles::Wrap180(obstacle.GetTransform().LocalEulerAngles().x), 0.0f, 1e-4f);
    }
    // This brings the total to 18 steps. The direction is checked only here, later than isVibarte,
    // which is already false at step 12.
    Steps(6);
    EXPECT_EQ(car._vibrateDirection, Vibrate::None) << "the shake's tail has run";
}

// With reduced motion on, neither a car nor an obstacle leaves its attitude
// when shaken; with it off both do (so the check is not vacuous).
TEST_F(CheckCollideRulesTest, ReducedMotionStillsTheCarShakeAndTheObstacleRock) {
    LotPlan lot;
    lot.ring = false;
    // Car and obstacle stand six units apart, so their movement comes from the direct calls below
    // and not from touching each other.
    lot.cars = {{{0.0f, 0.0f, -3.0f}, 0.0f, 0}};
    lot.obstacles = {{0.0f, 0.0f, 3.0f}};
    Build(lot);
    Steps(1);
    CarControler& car = Car(0);
    auto& obstacle =
        *gm->curLevel->GetTransform().Find("Obstacles/0")->GetGameObject().GetComponent<ObstacleVibrate>();
    // Both passes use the same car and obstacle. The 20 steps of the first pass must outlast its
    // shake, or the second request would be dropped and the reduced pass would prove nothing.
    for (const bool reduced : {false, true}) {
        MotionSettings::reduced = reduced;
        car.CarVibrate(Vibrate::Left);
        obstacle.AnimObs();
        float carExtreme = 0.0f;
        float obstacleExtreme = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            carExtreme = std::max(carExtreme, Tilt(car, 2));
            // The obstacle rocks towards negative pitch first, so its peak is taken from the
            // magnitude, while the car's Left shake rolls positive and needs no such step.
            obstacleExtreme =
                std::max(obstacleExtreme,
                         std::fabs(rr::Angles::Wrap180(obstacle.GetTransform().LocalEulerAngles().x)));
        }
        MotionSettings::reduced = false;
        EXPECT_NEAR(carExtreme, reduced ? 0.0f : 10.0f, 1e-2f) << "reduced " << reduced;
        EXPECT_NEAR(obstacleExtreme, reduced ? 0.0f : 10.0f, 1e-2f) << "reduced " << reduced;
    }
}

TEST_F(CheckCollideRulesTest, ACarHittingAnObstacleBouncesBackAndTheObstacleRocks) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}};
    lot.obstacles = {{0.0f, 0.0f, 1.0f}};
    Build(lot);
    CarControler& car = Car(0);
    auto& obstacle =
        *gm->curLevel->GetTransform().Find("Obstacles/0")->GetGameObject().GetComponent<ObstacleVibrate>();
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    int guard = 0;
    // Stops at the first step in which the obstacle rocks. The guard ends the wait after 100
    // steps, or 2 s, so a car that misses fails the assertion below and does not hang the run.
    while (!obstacle.isVibarte && guard++ < 100) {
        Steps(1);
    }
    ASSERT_TRUE(obstacle.isVibarte);
    EXPECT_EQ(car._touchStatus, CarControler::TouchStatus::Enter);
    Steps(20);
    EXPECT_EQ(car._touchStatus, CarControler::TouchStatus::Exit);
    EXPECT_FALSE(obstacle.isVibarte);
    // On the road, obstacles no longer count.
    car._touchStatus = CarControler::TouchStatus::Drag;
    // The status is put back to Drag by hand because the bounce has left it at Exit; a new contact
    // would then show as a change away from Drag.
    car.isTurn = true;
    Steps(20);
    EXPECT_EQ(car._touchStatus, CarControler::TouchStatus::Drag);
}

// A car driven into an obstacle puffs at its nose, whichever way it drives.
TEST_F(CheckCollideRulesTest, ABumpPuffsAtTheNoseInTheDirectionOfTravel) {
    struct Case {
        const char* name;
        // One number serves both uses, so the car is always dragged towards its obstacle: 1.8
        // places it ahead and pulls forward, -1.8 does both in reverse.
        float towards; // the obstacle's z and the drag's, beside the car at the origin
        float nose;    // the puff's local z on a short car
    };
    for (const Case c : {Case{"forward", 1.8f, 0.85f}, Case{"backward", -1.8f, -0.85f}}) {
        SCOPED_TRACE(c.name);
        LotPlan lot;
        lot.ring = false;
        lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
        lot.obstacles = {{0.0f, 0.0f, c.towards}};
        Build(lot);
        Steps(1);
        CarControler& car = Car(0);
        ASSERT_TRUE(car.bump);
        // The puff must be idle before the drag, otherwise finding it playing afterwards would not
        // show that the bump started it.
        EXPECT_FALSE(car.bump->IsPlaying());
        Drag(CarObject(0), {0.0f, 0.0f, c.towards});
        int guard = 0;
        while (car._touchStatus == CarControler::TouchStatus::Drag && guard++ < 100) {
            Steps(1);
        }
        EXPECT_TRUE(car.bump->IsPlaying());
        EXPECT_NEAR(car.bump->GetTransform().LocalPosition().z, c.nose, 1e-4f);
    }
}

TEST_F(CheckCollideRulesTest, AHitPedestrianLeavesAPuffThatGoesByItselfAndTheThrownCarTumbles) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}};
    // The two legs cancel out, 0.3 along x and 0.3 back, so the pedestrian keeps walking yet stays
    // in the path of the car driving along z.
    const Routine there{true, false, 0.3f};
    const Routine back{true, false, -0.3f};
    lot.men = {{{0.0f, 0.0f, 1.2f}, {there, back}}};
    Build(lot);
    Steps(1);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    int guard = 0;
    while (!gm->GetIsLose() && guard++ < 100) {
        Steps(1);
    }
    ASSERT_TRUE(gm->GetIsLose());
    ASSERT_NE(loop.GetScene().Find("Crash"), nullptr) << "where the pedestrian stands";
    EXPECT_NEAR(loop.GetScene().Find("Crash")->GetTransform().Position().z,
                Man(0).GetTransform().Position().z, 1e-3f);
    // The car is thrown along z, so tumbling end over end is a spin about x. The sign is left open
    // and only the rate is checked.
    EXPECT_GT(std::abs(Car(0).rb->AngularVelocity().x), 1.0f) << "head over heels, across the throw";
    // Nothing in the test removes the puff, so its absence after these steps means that it ended
    // by itself.
    Steps(30); // 0.6 s
    EXPECT_EQ(loop.GetScene().Find("Crash"), nullptr);
}

} // namespace
} // namespace traffic_test
