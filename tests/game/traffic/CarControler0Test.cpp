/*
 * Tests CarControler0, the second car controller, on small lots without a ring, often beside or in
 * contrast to CarControler. A test builds a lot, drags a car to launch it, then advances physics
 * in steps of 0.02 s and reads the resulting state. The cases cover the drag length it needs, its
 * bump, how it treats pedestrians, and what a finished turn leaves behind.
 */
#include "TrafficFixture.h"

namespace traffic_test {
namespace {

using Status0 = CarControler0::TouchStatus;

// One drag length, in world units, given to a car of each controller.
struct LaunchCase {
    const char* name;
    float length;
    bool firstLaunches;
    bool secondLaunches;
};

class CarControler0Test : public TrafficFixture, public ::testing::WithParamInterface<LaunchCase> {};

// Both cars face the same way and get the same drag, so only the controller differs. At 1.5 units
// the first launches and the second stays; at 2.5 both launch.
TEST_P(CarControler0Test, TheSecondControllerNeedsALongerDrag) {
    const LaunchCase& c = GetParam();
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{-1.0f, 0.0f, 0.0f}, 0.0f, 0}, {{1.0f, 0.0f, 0.0f}, 0.0f, 0, true}};
    Build(lot);
    Drag(CarObject(0), {0.0f, 0.0f, c.length}, 1, true);
    // The first drag leaves the pointer down, so it has to be released before the second car can
    // be pressed.
    Release();
    Drag(CarObject(1), {0.0f, 0.0f, c.length}, 1, true);
    EXPECT_EQ(Car(0)._touchStatus == CarControler::TouchStatus::Drag, c.firstLaunches);
    EXPECT_EQ(CarObject(1).GetComponent<CarControler0>()->_touchStatus == Status0::Drag, c.secondLaunches);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CarControler0Test,
                         ::testing::Values(LaunchCase{"OneAndAHalf", 1.5f, true, false},
                                           LaunchCase{"TwoAndAHalf", 2.5f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using CarControler0RulesTest = CarControler0Test;

// These tests run without a parameter, so they must not call GetParam.
TEST_F(CarControler0RulesTest, ABumpSendsItBackAnEighthOfItsSpeedForAQuarterSecond) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -2.0f}, 0.0f, 0, true, 12.0f}, {{0.0f, 0.0f, 1.0f}, 90.0f, 0}};
    Build(lot);
    auto& car = *CarObject(0).GetComponent<CarControler0>();
    EXPECT_EQ(car.SizeCar(), 0);
    // Its widths are 1: a 0.9-wide trigger is no size it knows, so it counts as long.
    auto* box = CarObject(0).GetComponent<rr::BoxCollider>();
    box->size.x = 0.9f;
    EXPECT_EQ(car.SizeCar(), 2);
    box->size.x = 1.0f;
    Drag(CarObject(0), {0.0f, 0.0f, 2.5f});
    ASSERT_EQ(car._touchStatus, Status0::Drag);
    rr::Transform& transform = CarObject(0).GetTransform();
    int guard = 0;
    // The guard ends the loop after 200 steps if the car meets nothing, so a failure cannot hang
    // the test.
    while (car._touchStatus == Status0::Drag && guard++ < 200) {
        Steps(1);
    }
    // Read after the contact's step, when two reverse steps are already done. Of 13 * 0.03 = 0.39
    // units, 11 * 0.03 = 0.33 remain to be measured.
    const float atBump = transform.Position().z;
    Steps(15);
    // 13 steps of 1.5 * 0.02, two of them in the contact's own step.
    EXPECT_NEAR(atBump - transform.Position().z, 11 * 0.03f, 1e-4f);
    EXPECT_EQ(car._touchStatus, Status0::Enter) << "no final Exit";
    // A new press re-arms it.
    Drag(CarObject(0), {0.0f, 0.0f, -2.5f});
    EXPECT_EQ(car._touchStatus, Status0::Drag);
    EXPECT_EQ(car.dir, -1);
}

TEST_F(CarControler0RulesTest, ItsWholeVolumeHoldsAPedestrianWhileItIsNotDriving) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0, true}};
    lot.men = {{{-2.0f, 0.0f, 0.0f}, {}}};
    Build(lot);
    Steps(1);
    ManMove& man = Man(0);
    // Sends him from x = -2 to x = 2, straight through the parked car at 0. He is held there
    // without a loss, and destroying the car lets him walk on.
    man.MoveX(2.0f, false);
    Steps(100);
    EXPECT_TRUE(man.IsStop());
    EXPECT_FALSE(gm->GetIsLose());
    loop.GetScene().Destroy(CarObject(0));
    Steps(2);
    EXPECT_TRUE(man.IsMove());
}

TEST_F(CarControler0RulesTest, DrivingIntoAPedestrianLosesEvenWhenItIsHeld) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -2.0f}, 0.0f, 0, true}};
    lot.men = {{{0.0f, 0.0f, 1.0f}, {}}};
    Build(lot);
    Steps(1);
    // Holding him first shows that the loss does not depend on the pedestrian moving.
    Man(0).SetStop();
    Drag(CarObject(0), {0.0f, 0.0f, 2.5f});
    Steps(30);
    EXPECT_TRUE(gm->GetIsLose());
    EXPECT_TRUE(Man(0).IsEnd());
    EXPECT_FALSE(CarObject(0).GetComponent<rr::Rigidbody>()->isKinematic);
}

TEST_F(CarControler0RulesTest, ItsTurnEndsDrivingForwardWithALongerTrigger) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0, true}};
    Build(lot);
    auto& car = *CarObject(0).GetComponent<CarControler0>();
    Steps(1);
    // Starts from reverse, so the later dir of 1 has to come from the turn itself.
    car.dir = -1;
    car.TurnAround();
    EXPECT_TRUE(car.isTurn);
    EXPECT_TRUE(car.priority);
    Steps(15);
    // Wrapping makes a yaw reported as 270 compare as -90.
    EXPECT_NEAR(rr::Angles::Wrap180(CarObject(0).GetTransform().LocalEulerAngles().y), -90.0f, 1e-3f);
    EXPECT_EQ(car.dir, 1);
    EXPECT_EQ(CarObject(0).GetComponent<rr::BoxCollider>()->size, glm::vec3(1.0f, 1.0f, 8.0f));
    car.AddCarCoin();
    const int pot = gm->GetLevelCoin();
    // The second call must leave the pot as it is. The amount itself varies between 2 and 3, so
    // either is accepted.
    car.AddCarCoin();
    EXPECT_EQ(gm->GetLevelCoin(), pot);
    EXPECT_TRUE(pot == 2 || pot == 3);
}

} // namespace
} // namespace traffic_test
