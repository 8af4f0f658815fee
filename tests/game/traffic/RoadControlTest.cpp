#include "TrafficFixture.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace traffic_test {
namespace {

using Status = CarControler::TouchStatus;

float Yaw(const rr::GameObject& object) {
    return object.GetTransform().EulerAngles().y;
}

// Signed yaw change from a to b, in (-180, 180].
float Turned(float a, float b) {
    return rr::Angles::Wrap180(b - a);
}

class RoadControlTest : public TrafficFixture {
protected:
    // Runs physics-step frames until the car is counted out or the time is up;
    // returns the seconds it took (or a negative value).
    double DriveOut(CarControler& car, double limit = 20.0) {
        const double start = rr::Time::Now();
        while (!car.isOut && rr::Time::Now() - start < limit) {
            Steps(1);
        }
        return car.isOut ? rr::Time::Now() - start : -1.0;
    }
};

// ---------------------------------------------------------------------------
// Every car, driven out alone, joins the ring clockwise, turns at each corner,
// reaches the barrier and is counted out exactly once.

struct ExitCase {
    const char* name;
    CarPlan car;
    glm::vec3 drag;
    int firstPiece; // the road piece it joins at
    int turns;      // 90-degree turns onto and round the ring
};

class DriveOutTest : public RoadControlTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DriveOutTest, TheCarFollowsTheRingToTheBarrierAndIsCountedOutOnce) {
    const ExitCase& c = GetParam();
    LotPlan lot;
    lot.cars = {c.car};
    Build(lot);
    gm->totalCars = 2; // no win: the car must be watched past the barrier
    CarControler& car = Car(0);
    rr::GameObject& object = CarObject(0);
    Drag(object, c.drag);
    ASSERT_EQ(car._touchStatus, Status::Drag);

    // Timeline of yaw: every run of change (one turn, or turns that overlap
    // at a corner) must end on a whole multiple of 90 degrees.
    float total = 0.0f;
    float lastYaw = Yaw(object);
    bool turningNow = false;
    float turnStartYaw = lastYaw;
    int firstPiece = -1;
    const double start = rr::Time::Now();
    while (!car.isOut && rr::Time::Now() - start < 20.0) {
        Steps(1);
        if (firstPiece < 0 && car.isTurn) {
            // Leading ones: a reversing car also holds piece 3 during its first turn.
            firstPiece = static_cast<int>(std::find(car.isTurnRoad.begin(), car.isTurnRoad.end(), 0) -
                                          car.isTurnRoad.begin()) -
                         1;
        }
        const float yaw = Yaw(object);
        const bool changing = std::fabs(Turned(lastYaw, yaw)) > 1e-3f;
        if (changing && !turningNow) {
            turningNow = true;
            turnStartYaw = lastYaw;
        } else if (!changing && turningNow) {
            turningNow = false;
            const float turned = std::fabs(Turned(turnStartYaw, yaw));
            EXPECT_NEAR(std::fmod(turned + 45.0f, 90.0f), 45.0f, 1e-3f)
                << "a turn ended off the grid: " << turned;
            total += turned;
        }
        lastYaw = yaw;
    }
    ASSERT_TRUE(car.isOut) << "never reached the barrier; at " << object.GetTransform().Position().x << ", "
                           << object.GetTransform().Position().z;
    EXPECT_EQ(firstPiece, c.firstPiece);
    EXPECT_NEAR(total, 90.0f * static_cast<float>(c.turns), 1e-2f);
    EXPECT_TRUE(car.isTurn);
    EXPECT_TRUE(car.priority);
    EXPECT_EQ(car.dir, 1) << "on the ring every car drives nose first";
    EXPECT_NEAR(rr::Angles::Wrap180(Yaw(object)), -90.0f, 1e-3f) << "lane 3 leads out towards -x";
    EXPECT_EQ(car.isTurnRoad, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(gm->countCars, 1);
    EXPECT_GE(gm->GetLevelCoin(), 2);
    EXPECT_LE(gm->GetLevelCoin(), 4);

    // It drives on past the barrier, counted once, back at full speed, and
    // is gone 10 s after it was counted.
    const rr::Ref<rr::GameObject> handle(object);
    Steps(400);
    EXPECT_EQ(gm->countCars, 1);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(car.speed, CarControler::DEFAULT_SPEED);
    EXPECT_TRUE(car.turning.empty());
    EXPECT_LT(object.GetTransform().Position().x, -20.0f);
    Steps(110);
    EXPECT_FALSE(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DriveOutTest,
    ::testing::Values(
        // Leaving by the top joins piece 1: 1 -> 2 -> 3, then straight through 0.
        ExitCase{"TopForward", {{0.0f, 0.0f, 0.0f}, 0.0f, 0}, {0.0f, 0.0f, 1.0f}, 1, 3},
        ExitCase{"TopBackward", {{0.0f, 0.0f, 0.0f}, 180.0f, 1}, {0.0f, 0.0f, 1.0f}, 1, 3},
        ExitCase{"RightForward", {{0.0f, 0.0f, 0.0f}, 90.0f, 0}, {1.0f, 0.0f, 0.0f}, 2, 2},
        // From the bottom row the turn onto lane 2 reaches piece 3 before it
        // ends: the two turns overlap into one run of 180.
        ExitCase{"RightFromTheCornerRow", {{0.0f, 0.0f, -1.0f}, 90.0f, 1}, {1.0f, 0.0f, 0.0f}, 2, 2},
        ExitCase{"BottomLong", {{1.0f, 0.0f, 0.0f}, 180.0f, 2}, {0.0f, 0.0f, -1.0f}, 3, 1},
        ExitCase{"LeftBackward", {{-0.5f, 0.0f, -1.0f}, 90.0f, 0}, {-1.0f, 0.0f, 0.0f}, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadControlTest, TheLastCarOutStartsTheWinWhileItStillDrives) {
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    ASSERT_GT(DriveOut(Car(0)), 0.0);
    EXPECT_EQ(gm->countCars, gm->totalCars);
    EXPECT_EQ(gm->GetWinStage(), GameManager::WinStage::Waiting);
    EXPECT_EQ(Car(0)._touchStatus, Status::Drag);
}

TEST_F(RoadControlTest, JoiningAtPieceTwoMarksTheEarlierPiecesAndPaysOnce) {
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 90.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {1.0f, 0.0f, 0.0f});
    int guard = 0;
    while (!car.isTurn && guard++ < 100) {
        Steps(1);
    }
    ASSERT_TRUE(car.isTurn);
    EXPECT_EQ(car.isTurnRoad, (std::array<int, 4>{1, 1, 1, 0}));
    const int pot = gm->GetLevelCoin();
    EXPECT_GE(pot, 2);
    EXPECT_LE(pot, 4);
    ASSERT_GT(DriveOut(car), 0.0);
    EXPECT_EQ(gm->GetLevelCoin(), pot);
}

TEST_F(RoadControlTest, AReversingCarTurnsItsBodyTheOtherWayAndThenDrivesNoseFirst) {
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 180.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(car.dir, -1);
    float before = Yaw(CarObject(0));
    int guard = 0;
    while (!car.isTurn && guard++ < 100) {
        before = Yaw(CarObject(0));
        Steps(1);
    }
    ASSERT_TRUE(car.isTurn);
    EXPECT_EQ(car.isTurnRoad[3], 1) << "held for the length of a reversing car's first turn";
    Steps(20);
    EXPECT_NEAR(Turned(before, Yaw(CarObject(0))), -90.0f, 1e-3f);
    EXPECT_EQ(car.dir, 1);
    EXPECT_EQ(car.isTurnRoad[3], 0);
    // Nose first along the top lane, towards +x.
    EXPECT_NEAR(rr::Angles::Wrap180(Yaw(CarObject(0))), 90.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// The turn's steps follow the physics step length: 0.2 s split into
// T = 0.2 / step steps of deg / T, and a correction when T is not whole.

struct TurnCase {
    const char* name;
    double startFrame; // the length of the frame the turn starts in
    float deg;
    std::vector<float> steps; // yaw change per physics step, the first at the start, then the correction
    bool corrected;
};

class TurnStepTest : public RoadControlTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnStepTest, TheTurnTakesItsStepsAndEndsExactlyOnTheAngle) {
    const TurnCase& c = GetParam();
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -5.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    rr::GameObject& object = CarObject(0);
    Drag(object, {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(car._touchStatus, Status::Drag);

    // The step count comes from the delta time when the turn starts: inside
    // a physics step that is the step length, otherwise the frame's.
    loop.RunFrame(c.startFrame);
    rr::LogCapture log;
    float last = Yaw(object);
    car.dir = c.deg > 0 ? 1 : -1;
    car.StartCoroutine(car.RotateCar(c.deg));
    std::vector<float> steps;
    steps.push_back(Turned(last, Yaw(object)));
    last = Yaw(object);
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        const float now = Yaw(object);
        const float d = Turned(last, now);
        if (std::fabs(d) > 1e-4f) {
            steps.push_back(d);
        }
        last = now;
    }
    ASSERT_EQ(steps.size(), c.steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], c.steps[i], 2e-3f) << "step " << i;
    }
    EXPECT_EQ(log.Contains("RotateCar"), c.corrected);
    auto* box = object.GetComponent<rr::BoxCollider>();
    EXPECT_EQ(box->size, glm::vec3(0.9f, 1.0f, 8.0f));
    EXPECT_EQ(box->center, glm::vec3(0.0f, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(car.speed, CarControler::SLOW_SPEED) << "the 0.1 s tail still runs";
    Steps(6);
    EXPECT_FLOAT_EQ(car.speed, CarControler::DEFAULT_SPEED);
}

std::vector<float> Repeat(float value, int count) {
    return std::vector<float>(static_cast<std::size_t>(count), value);
}

std::vector<float> Corrected(float value, int count, float correction) {
    std::vector<float> steps = Repeat(value, count);
    steps.push_back(correction);
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TurnStepTest,
    ::testing::Values(TurnCase{"FiftyStepsASecond", 0.02, 90.0f, Repeat(9.0f, 10), false},
                      TurnCase{"FiftyStepsASecondLeft", 0.02, -90.0f, Repeat(-9.0f, 10), false},
                      // T = 6.67: 7 steps of 13.5, then a correction of -4.5.
                      TurnCase{"StepsOfThreeHundredths", 0.03, 90.0f, Corrected(13.5f, 7, -4.5f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadControlTest, ATurnStartedInsideThePhysicsStepUsesTheStepLength) {
    // Driven onto the ring, the first turn starts in the road piece's contact.
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    float last = Yaw(CarObject(0));
    int guard = 0;
    while (!car.isTurn && guard++ < 100) {
        last = Yaw(CarObject(0));
        Steps(1);
    }
    // The contact's step holds two of the ten: one inside the contact, one
    // when that step's waits resume.
    std::vector<float> steps = {Turned(last, Yaw(CarObject(0)))};
    last = Yaw(CarObject(0));
    for (int i = 0; i < 8; ++i) { // the next corner comes soon after
        Steps(1);
        const float d = Turned(last, Yaw(CarObject(0)));
        if (std::fabs(d) > 1e-4f) {
            steps.push_back(d);
        }
        last = Yaw(CarObject(0));
    }
    ASSERT_EQ(steps.size(), 9u) << ::testing::PrintToString(steps);
    EXPECT_NEAR(steps.front(), 18.0f, 1e-3f);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], 9.0f, 1e-3f);
    }
}

TEST_F(RoadControlTest, ATurnWaitsWhileTheCarIsHeldAndThenRuns) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Steps(1); // a turn takes its step count from the last frame's length
    car.dir = 1;
    car._touchStatus = Status::Enter; // yielding
    const float before = Yaw(CarObject(0));
    car.StartCoroutine(car.RotateCar(90.0f));
    EXPECT_FLOAT_EQ(car.speed, CarControler::SLOW_SPEED);
    Steps(20);
    EXPECT_FLOAT_EQ(Yaw(CarObject(0)), before);
    EXPECT_TRUE(car.turning.empty());
    car._touchStatus = Status::Drag;
    Steps(20);
    EXPECT_NEAR(Turned(before, Yaw(CarObject(0))), 90.0f, 1e-3f);
}

TEST_F(RoadControlTest, OverlappingTurnsRestoreTheSpeedOnlyWhenTheLastEnds) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -5.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    Steps(1); // the turns below start outside a step, so a step-long frame sets their count
    car.StartCoroutine(car.RotateCar(90.0f));
    Steps(10); // the first turn's rotation is over, its 0.1 s tail runs
    car.StartCoroutine(car.RotateCar(90.0f));
    EXPECT_EQ(car.turning.size(), 2u);
    Steps(5);
    EXPECT_EQ(car.turning.size(), 1u);
    EXPECT_FLOAT_EQ(car.speed, CarControler::SLOW_SPEED) << "the first tail ended while the second turn ran";
    Steps(15);
    EXPECT_TRUE(car.turning.empty());
    EXPECT_FLOAT_EQ(car.speed, CarControler::DEFAULT_SPEED);
}

TEST_F(RoadControlTest, APieceAlreadyPassedDoesNothing) {
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    car.isTurnRoad = {1, 1, 0, 0};
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    Steps(30);
    EXPECT_FALSE(car.isTurn) << "piece 1 was marked passed, so it never turned the car";
    EXPECT_EQ(gm->GetLevelCoin(), 0);
}

TEST_F(RoadControlTest, AfterALossTheRoadNoLongerSeesTheCars) {
    LotPlan lot;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    gm->SetCarsCollide();
    Steps(30);
    EXPECT_FALSE(car.isTurn);
}

} // namespace
} // namespace traffic_test
