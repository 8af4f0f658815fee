/*
 * Tests CarControler from the drag that launches a car to the bump or yield that sends it back.
 * Drags go through the pointer router in screen coordinates, while driving and reversing advance
 * in physics steps of 0.02 s, so distances are checked as a number of steps times a step length.
 * The status runs from None to Drag, to Enter on contact, and then to Exit after a bump or back to
 * Drag after a yield. Whether the pointer is still held matters along the way, so many tests keep
 * it down on purpose.
 */
#include "TrafficFixture.h"
#include "engine/input/Pointer.h"

#include <algorithm>

namespace traffic_test {
namespace {

using Status = CarControler::TouchStatus;

// ---------------------------------------------------------------------------
// A drag fixes the direction once, by its sign along the car's own axis.

struct DragCase {
    const char* name;
    // Yaw in degrees: 0 faces plus z and 90 faces plus x. The level's yaw is added to it.
    float carYaw;
    float levelYaw;
    glm::vec3 drag; // world units on the ground
    Status status;  // right after the drag
    // Compared only when status is Drag; the case that does not launch carries 0 as a filler.
    int dir;        // when launched
};

class CarDragTest : public TrafficFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CarDragTest, TheDragDecidesWhetherAndWhichWayTheCarDrives) {
    const DragCase& c = GetParam();
    LotPlan lot;
    lot.ring = false;
    lot.yaw = c.levelYaw;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, c.carYaw, 0}};
    Build(lot);
    CarControler& car = Car(0);
    // The last argument keeps the pointer down, so the state is read before a release can change
    // it.
    Drag(CarObject(0), c.drag, 1, true);
    EXPECT_EQ(car._touchStatus, c.status);
    if (c.status == Status::Drag) {
        EXPECT_EQ(car.dir, c.dir);
        EXPECT_TRUE(car.IsPlayTrail());
    }
}

// The level yaw case turns a car of yaw 0 by 90 degrees, so a drag along plus x follows its nose
// and gives 1. A drag of 0.8 across and 1 ahead is about 39 degrees off the nose and still counts
// as forward. Lengths 0.45 and 0.51 sit on either side of the half-unit limit.
INSTANTIATE_TEST_SUITE_P(
    Drags, CarDragTest,
    ::testing::Values(
        DragCase{"AlongTheNose", 0.0f, 0.0f, {0.0f, 0.0f, 1.0f}, Status::Drag, 1},
        DragCase{"TowardsTheRear", 0.0f, 0.0f, {0.0f, 0.0f, -1.0f}, Status::Drag, -1},
        DragCase{"AtRightAnglesCountsAsBackward", 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}, Status::Drag, -1},
        DragCase{"SlightlyOffTheNose", 0.0f, 0.0f, {0.8f, 0.0f, 1.0f}, Status::Drag, 1},
        DragCase{"CarFacingPlusX", 90.0f, 0.0f, {1.0f, 0.0f, 0.0f}, Status::Drag, 1},
        DragCase{"CarFacingMinusXWrapsOnce", 270.0f, 0.0f, {-1.0f, 0.0f, 0.0f}, Status::Drag, 1},
        DragCase{"CarFacingMinusXDraggedBack", 270.0f, 0.0f, {1.0f, 0.0f, 0.0f}, Status::Drag, -1},
        DragCase{"CarFacingMinusZ", 180.0f, 0.0f, {0.0f, 0.0f, -1.0f}, Status::Drag, 1},
        DragCase{"TurnedLevelCountsItsYaw", 0.0f, 90.0f, {1.0f, 0.0f, 0.0f}, Status::Drag, 1},
        DragCase{"TooShortDecidesNothing", 0.0f, 0.0f, {0.0f, 0.0f, 0.45f}, Status::None, 0},
        DragCase{"JustLongEnough", 0.0f, 0.0f, {0.0f, 0.0f, 0.51f}, Status::Drag, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class CarControlerTest : public TrafficFixture {
protected:
    // One short car at the lot's centre, no ring.
    CarControler& Lone(float scale = 1.0f) {
        LotPlan lot;
        lot.ring = false;
        lot.scale = scale;
        lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}};
        Build(lot);
        return Car(0);
    }
};

TEST_F(CarControlerTest, ADragOfExactlyHalfAUnitDecidesNothing) {
    CarControler& car = Lone();
    Drag(CarObject(0), {0.0f, 0.0f, 0.5f}, 1, true);
    // Confirms that the trip through screen coordinates still measures half a unit; otherwise the
    // next check would not be testing the limit itself. The limit is exclusive: 0.5 does nothing.
    ASSERT_FLOAT_EQ(glm::length(car.dist), 0.5f);
    EXPECT_EQ(car._touchStatus, Status::None);
    // Later drag events start again from the same press point.
    loop.GetPointerRouter().MoveTo(ScreenOf(CarObject(0).GetTransform().Position() + glm::vec3(0, 0, 0.6f)));
    // The move takes effect when a frame runs. At 0.6 units from the original press it passes the
    // limit, although it is only 0.1 beyond the last position.
    loop.RunFrames(1);
    EXPECT_EQ(car._touchStatus, Status::Drag);
}

TEST_F(CarControlerTest, CreationDressesTheCarAndReadsItsLength) {
    CarControler& car = Lone();
    loop.RunFrames(1);
    rr::Transform& transform = CarObject(0).GetTransform();
    EXPECT_EQ(car.size, 0);
    ASSERT_TRUE(car.curBody);
    EXPECT_EQ(car.curBody->Name(), "Body");
    ASSERT_NE(transform.Find("Trail"), nullptr);
    ASSERT_NE(transform.Find("ParticleCoin"), nullptr);
    EXPECT_TRUE(car.trail);
    EXPECT_EQ(car._touchStatus, Status::None);
    EXPECT_EQ(car._vibrateDirection, CarControler::VibrateDirection::None);
    // The depth under the camera as the level start framed it, before the car woke.
    EXPECT_NEAR(car.cameraZDist, rr::Camera::Main()->WorldToScreenPoint(transform.Position()).z, 1e-4f);
}

TEST_F(CarControlerTest, SizeCarNamesTheThreeLengthsAndNothingElse) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{-1, 0, 0}, 0, 0}, {{0, 0, 0}, 0, 1}, {{1, 0, 0}, 0, 2}};
    Build(lot);
    EXPECT_EQ(Car(0).SizeCar(), 0);
    EXPECT_EQ(Car(1).SizeCar(), 1);
    EXPECT_EQ(Car(2).SizeCar(), 2);
    // A box of unknown size gives -1 here, where CarControler0 answers 2.
    CarObject(2).GetComponent<rr::BoxCollider>()->size = {0.9f, 1.0f, 3.001f};
    EXPECT_EQ(Car(2).SizeCar(), -1);
}

// A level scale and the world speed it should give: 12 at full scale, 12 * 0.5 = 6 at half.
struct ScaleCase {
    float scale;
    float unitsPerSecond;
};

class CarSpeedTest : public CarControlerTest, public ::testing::WithParamInterface<ScaleCase> {};

// Measures the drive first and the reverse after the bump, because the scale applies to one and
// not to the other.
TEST_P(CarSpeedTest, ADrivingCarFollowsTheLevelScaleButItsReverseDoesNot) {
    const ScaleCase& c = GetParam();
    LotPlan lot;
    lot.ring = false;
    lot.scale = c.scale;
    // A parked car 5 lot units ahead stops the driving one.
    lot.cars = {{{0.0f, 0.0f, -3.0f}, 0.0f, 0}, {{0.0f, 0.0f, 4.0f}, 90.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    rr::Transform& transform = CarObject(0).GetTransform();
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f}, 1, true);
    ASSERT_EQ(car._touchStatus, Status::Drag);

    const float z0 = transform.Position().z;
    Steps(10);
    // Ten steps last 0.2 s, so the car covers 2.4 units at scale 1 and 1.2 at scale 0.5, well
    // short of the parked car in both cases.
    EXPECT_NEAR(transform.Position().z - z0, c.unitsPerSecond * 0.2f, 1e-3f);

    // Drive on to the bump, then a tenth of the speed back for 0.25 s: 13
    // steps of 0.024 units, whatever the scale; two of them run in the
    // contact's own step (in the contact, and when that step's waits resume).
    int guard = 0;
    // At most 500 steps, so a missed contact fails the next check instead of looping forever.
    while (car._touchStatus == Status::Drag && guard++ < 500) {
        Steps(1);
    }
    ASSERT_EQ(car._touchStatus, Status::Enter) << "the pointer is held, so the car stays held";
    // Two reverse steps already lie behind this position, which leaves 11 * 0.024 = 0.264 units to
    // measure at either scale.
    const float atBump = transform.Position().z;
    Steps(15);
    EXPECT_EQ(car._touchStatus, Status::Exit);
    EXPECT_NEAR(atBump - transform.Position().z, 11 * 0.024f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Scales, CarSpeedTest,
                         ::testing::Values(ScaleCase{1.0f, 12.0f}, ScaleCase{0.5f, 6.0f}));

TEST_F(CarControlerTest, AfterABumpBackTheHeldPointerIsIgnoredUntilThePressIsRenewed) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}, {{0.0f, 0.0f, 1.0f}, 90.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f}, 1, true);
    // Enough for the whole bump: at 0.24 units a step, fewer than nine steps cover the 2 units
    // between the centres, and 13 reverse steps follow.
    Steps(30);
    ASSERT_EQ(car._touchStatus, Status::Exit);
    // Dragging on with the same press does nothing.
    loop.GetPointerRouter().MoveTo(ScreenOf({0.0f, 0.0f, 2.0f}));
    loop.RunFrames(2);
    EXPECT_EQ(car._touchStatus, Status::Exit);
    // Letting go is what takes the car from Exit back to None, and with that a new press can
    // launch it again.
    Release();
    EXPECT_EQ(car._touchStatus, Status::None);
    Drag(CarObject(0), {0.0f, 0.0f, -1.0f}, 1, true);
    EXPECT_EQ(car._touchStatus, Status::Drag);
    EXPECT_EQ(car.dir, -1);
}

// With the pointer already up, no later release will reset the status, so the sequence stops at
// Exit.
TEST_F(CarControlerTest, ABumpWithThePointerUpFreesTheCarAtOnceAndEndsInExit) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}, {{0.0f, 0.0f, 1.0f}, 90.0f, 0}};
    Build(lot);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f}, 1, false);
    ASSERT_EQ(car._touchStatus, Status::Drag);
    std::vector<Status> timeline;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        // Stores a status only when it differs from the last one, so Drag, Drag, Enter, Exit
        // becomes three entries. Sampling happens after a whole step, so a value set and replaced
        // within one step does not appear.
        if (timeline.empty() || timeline.back() != car._touchStatus) {
            timeline.push_back(car._touchStatus);
        }
    }
    // The contact sets None, and the reverse's next step, at the end of the
    // same physics step, holds the car again.
    EXPECT_EQ(timeline, (std::vector<Status>{Status::Drag, Status::Enter, Status::Exit}));
}

TEST_F(CarControlerTest, APausedGameTakesNoNewDragButADrivingCarDrivesOn) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{-1.0f, 0.0f, 0.0f}, 0.0f, 0}, {{1.0f, 0.0f, 0.0f}, 0.0f, 0}};
    Build(lot);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    // Set between the two drags: the first car is already driving and the second is still parked
    // when the pause begins.
    gm->SetIsPlay(false);
    Drag(CarObject(1), {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Car(1)._touchStatus, Status::None);
    const float z = CarObject(0).GetTransform().Position().z;
    Steps(5);
    // 12 units per second for 0.02 s is 0.24 a step, so the paused game still moves this car 1.2
    // units.
    EXPECT_NEAR(CarObject(0).GetTransform().Position().z - z, 5 * 0.24f, 1e-4f);
}

TEST_F(CarControlerTest, ALostLevelStopsTheDriveAndTheTrail) {
    CarControler& car = Lone();
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(car.IsPlayTrail());
    gm->SetIsLose(true);
    const glm::vec3 at = CarObject(0).GetTransform().Position();
    Steps(3);
    // Compared exactly, since a stopped car must not move by even a fraction of a step.
    EXPECT_EQ(CarObject(0).GetTransform().Position(), at);
    EXPECT_FALSE(car.IsPlayTrail());
}

TEST_F(CarControlerTest, TheTrailSitsBehindTheCarInItsDirectionOfTravel) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{-1, 0, 0}, 0, 0}, {{0, 0, 0}, 0, 1}, {{1, 0, 0}, 0, 2}};
    Build(lot);
    // Indexed by car size, for travel along the nose. A reversing car mirrors the offset, so the
    // short one has its trail at 0.85 instead of -0.85.
    const float expected[] = {-0.85f, -1.1f, -1.5f};
    for (int i = 0; i < 3; ++i) {
        CarControler& car = Car(i);
        for (int dir : {1, -1}) {
            car.dir = dir;
            car.SetPosTrail();
            EXPECT_FLOAT_EQ(car.trail->GetTransform().LocalPosition().z,
                            expected[i] * static_cast<float>(dir));
        }
    }
}

// The amount varies from 2 to 4, so many rounds are needed to meet both ends. If the three values
// are equally likely, 40 rounds miss an end about twice in ten million runs. A round builds a new
// lot, and its pot starts afresh; otherwise the maximum would pass 4.
TEST_F(CarControlerTest, CoinsGoToThePotOnce) {
    std::vector<int> seen;
    for (int round = 0; round < 40; ++round) {
        CarControler& car = Lone();
        car.AddCarCoin();
        const int coins = gm->GetLevelCoin();
        car.AddCarCoin();
        EXPECT_EQ(gm->GetLevelCoin(), coins);
        EXPECT_TRUE(car.GetIsAddCoin());
        seen.push_back(coins);
        loop.RunFrames(1);
    }
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 2);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 4);
}

TEST_F(CarControlerTest, ReDressingReplacesTheBodyInPlaceWithoutTouchingTheDrive) {
    CarControler& car = Lone();
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    // A handle that turns false when its object is destroyed, which proves that the old body is
    // gone and not merely detached.
    const rr::Ref<rr::GameObject> before = car.curBody;
    // Called while the car is driving, so the status check below can show that the drive survives.
    car.InitCar();
    car.InitTrail();
    loop.RunFrames(1);
    EXPECT_FALSE(before);
    ASSERT_TRUE(car.curBody);
    EXPECT_EQ(car.curBody->GetTransform().Parent(), &CarObject(0).GetTransform());
    EXPECT_EQ(car.curBody->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(car._touchStatus, Status::Drag);
    // Counts the children by name, because a leftover body beside the new one would not show
    // through curBody.
    int bodies = 0;
    for (const auto& child : CarObject(0).Children()) {
        bodies += child->Name() == "Body" ? 1 : 0;
    }
    EXPECT_EQ(bodies, 1);
}

// ---------------------------------------------------------------------------
// Road traffic: a car meeting a car with right of way, or a join zone with
// one inside, backs off, waits 0.5-1 s and drives on the way it went.

struct YieldCase {
    const char* name;
    // True puts the other car in a join zone beside the path; false puts it directly in the way.
    bool throughZone;
};

class CarYieldTest : public CarControlerTest, public ::testing::WithParamInterface<YieldCase> {};

TEST_P(CarYieldTest, TheCarBacksOffWaitsAndDrivesOnWithoutABump) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.5f}, 0.0f, 0}};
    if (GetParam().throughZone) {
        // A road car sits in the zone, off the lot car's path.
        lot.joins = {{{0.0f, 0.5f, 1.0f}, {6.0f, 1.0f, 1.0f}}};
        lot.cars.push_back({{2.5f, 0.0f, 1.0f}, 90.0f, 0});
    } else {
        lot.cars.push_back({{0.0f, 0.0f, 1.0f}, 90.0f, 0});
    }
    Build(lot);
    // These flags mark the second car as road traffic with right of way. Without them a contact
    // would be an ordinary bump, ending in Exit.
    Car(1).priority = true;
    Car(1).isTurn = true;
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(car._touchStatus, Status::Drag);

    int guard = 0;
    while (car._touchStatus == Status::Drag && guard++ < 200) {
        Steps(1);
    }
    ASSERT_EQ(car._touchStatus, Status::Enter);
    EXPECT_TRUE(car.isWait);
    const double heldAt = rr::Time::Now();
    const float atContact = CarObject(0).GetTransform().Position().z;
    bool sawExit = false;
    // The 2 s limit is twice the longest wait, so a car that does not resume fails the check below
    // instead of hanging the test.
    while (car._touchStatus != Status::Drag && rr::Time::Now() - heldAt < 2.0) {
        Steps(1);
        // Exit belongs to a bump, so it is watched for at each step; a look at the final status
        // alone could miss it.
        sawExit = sawExit || car._touchStatus == Status::Exit;
    }
    const double waited = rr::Time::Now() - heldAt;
    EXPECT_EQ(car._touchStatus, Status::Drag);
    EXPECT_GE(waited, 0.5 - 1e-6);
    // Allows a thirtieth of a second beyond the longest wait, because the car can resume only when
    // a step runs after the wait has ended.
    EXPECT_LE(waited, 1.0 + 1.0 / 30);
    EXPECT_FALSE(sawExit);
    EXPECT_EQ(car.dir, 1);
    // The car has just resumed, so it must still be more than a quarter unit behind the point of
    // contact.
    EXPECT_LT(CarObject(0).GetTransform().Position().z, atContact - 0.25f);
    // A release while a yield is on record leaves the car alone.
    car._touchStatus = Status::Exit;
    // After a bump this release would turn Exit into None. The recorded yield is what keeps it at
    // Exit here.
    car.OnPointerUp();
    EXPECT_EQ(car._touchStatus, Status::Exit);
}

INSTANTIATE_TEST_SUITE_P(Yields, CarYieldTest,
                         ::testing::Values(YieldCase{"RoadCar", false}, YieldCase{"JoinZone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControlerTest, AJoinZoneWithoutRoadTrafficLetsTheCarThrough) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.5f}, 0.0f, 0}};
    lot.joins = {{{0.0f, 0.5f, 1.0f}, {6.0f, 1.0f, 1.0f}}};
    Build(lot);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    // Twenty steps of 0.24 are 4.8 units, enough to carry the car from z = -1.5 past the zone
    // centred at 1 unless something holds it.
    Steps(20);
    EXPECT_EQ(Car(0)._touchStatus, Status::Drag);
    EXPECT_GT(CarObject(0).GetTransform().Position().z, 1.5f);
}

} // namespace
} // namespace traffic_test
