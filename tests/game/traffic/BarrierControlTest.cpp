#include "TrafficFixture.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelFile.h"
#include "game/content/ModelClips.h"
#include "game/traffic/ClipAnimator.h"

#include <algorithm>
#include <cmath>

namespace traffic_test {
namespace {

class BarrierControlTest : public TrafficFixture {
protected:
    void SetUp() override {
        LotPlan lot;
        lot.cars = {
            {{-1.0f, 0.0f, 0.0f}, 0.0f, 0}, {{1.0f, 0.0f, 0.0f}, 0.0f, 2}, {{0.0f, 0.0f, 0.0f}, 0.0f, 1}};
        Build(lot);
        barrier =
            gm->curLevel->GetTransform().Find("Barrier")->GetGameObject().GetComponent<BarrierControl>();
        Steps(1);
    }

    // Puts a car into the barrier's trigger, as a car driving out would be.
    void Arrive(int index) {
        CarObject(index).GetTransform().SetPosition(barrier->GetTransform().Position());
    }
    void Leave(int index) {
        CarObject(index).GetTransform().SetPosition(barrier->GetTransform().Position() + glm::vec3(-6, 0, 0));
    }

    BarrierControl* barrier = nullptr;
};

TEST_F(BarrierControlTest, TwoCarsASecondApartHoldItOpenUntilOneAndAHalfSecondsAfterTheSecond) {
    ClipAnimator& anim = *barrier->barrierAnim;
    EXPECT_FALSE(anim.Enabled());
    EXPECT_EQ(barrier->timeOpen, 0.0f);

    // Timeline, in physics steps of 0.02 s from the first arrival.
    Arrive(0);
    Steps(1);
    EXPECT_TRUE(anim.Enabled()) << "lifting";
    EXPECT_EQ(anim.State(), "animBarrie");
    EXPECT_LT(anim.NormalizedTime(), 0.05f) << "played from the start";
    Steps(30); // 0.62 s
    EXPECT_FALSE(anim.Enabled()) << "up, and holding";
    Leave(0);
    Steps(19);
    Arrive(1); // 1.0 s
    Steps(1);
    EXPECT_EQ(anim.PlayCount(), 1) << "a car arriving at an open barrier restarts the count only";
    Steps(70); // 2.42 s
    EXPECT_FALSE(anim.Enabled());
    Steps(10); // 2.62 s
    EXPECT_TRUE(anim.Enabled()) << "lowering";
    EXPECT_EQ(anim.PlayCount(), 2);
    EXPECT_GE(anim.NormalizedTime(), 0.5f);
    EXPECT_EQ(barrier->timeOpen, 0.0f);
    Steps(25); // 3.12 s
    EXPECT_FALSE(anim.Enabled()) << "down";
    EXPECT_EQ(gm->countCars, 2);
}

TEST_F(BarrierControlTest, ACarIsCountedOutOnceWhateverItTouchesAgain) {
    CarControler& car = Car(2);
    Arrive(2);
    Steps(1);
    EXPECT_TRUE(car.isOut);
    EXPECT_EQ(gm->countCars, 1);
    for (int i = 0; i < 3; ++i) {
        Leave(2);
        Steps(5);
        Arrive(2);
        Steps(5);
    }
    EXPECT_EQ(gm->countCars, 1);
    // Destroyed 10 s after it was counted.
    const rr::Ref<rr::GameObject> handle(CarObject(2));
    Steps(440);
    EXPECT_TRUE(handle);
    Steps(70);
    EXPECT_FALSE(handle);
}

TEST_F(BarrierControlTest, ACarArrivingWhileTheBarrierLowersLiftsItAgainAfterwards) {
    ClipAnimator& anim = *barrier->barrierAnim;
    Arrive(0);
    Steps(80); // 1.6 s: lowering has begun
    ASSERT_TRUE(anim.Enabled());
    ASSERT_EQ(anim.PlayCount(), 2);
    Arrive(1);
    Steps(5);
    EXPECT_EQ(anim.PlayCount(), 2) << "the new cycle waits for the lowering to finish";
    Steps(25);
    EXPECT_EQ(anim.PlayCount(), 3);
    EXPECT_EQ(gm->countCars, 2);
}

// The barrier as the content builds it: a car at the barrier lifts the pole
// on its pivot, it stays up while cars pass and comes down afterwards.
class BuiltBarrierTest : public TrafficFixture {
protected:
    void SetUp() override {
        const LevelFile file = ParseLevelJson(
            R"({"id": 1, "size": "5x6", "transform": {"position": [0, 0, 0], "yaw": 0, "scale": 1},
            "cars": [{"length": "short", "heading": 0, "lane": 0, "position": 0}], "obstacles": [],
            "pedestrians": []})",
            "assets/levels/level_001.json");
        ASSERT_TRUE(gm->BuildLevel(LevelBuilder::Build(file, false)));
        barrier = gm->curLevel->GetTransform().Find("Barrier");
        pole = barrier->Find("Arm/Pole");
        ASSERT_NE(pole, nullptr);
        Steps(1);
    }

    // Degrees the pole points above the road.
    float Lift() const { return glm::degrees(std::asin(pole->TransformDirection({0.0f, 0.0f, 1.0f}).y)); }

    rr::Transform* barrier = nullptr;
    rr::Transform* pole = nullptr;
};

TEST_F(BuiltBarrierTest, ThePoleRisesWhileACarPassesAndReturnsAfterwards) {
    EXPECT_NEAR(Lift(), 0.0f, 1e-3f);
    CarObject(0).GetTransform().SetPosition(barrier->Position());
    Steps(10); // 0.2 s
    EXPECT_GT(Lift(), 10.0f);
    EXPECT_LT(Lift(), ModelClips::kBarrierLift - 10.0f) << "rising, not jumping";
    float lowest = 90.0f;
    for (int step = 0; step < 60; ++step) { // to 1.4 s
        Steps(1);
        if (step >= 20) {
            lowest = std::min(lowest, Lift());
        }
    }
    EXPECT_NEAR(lowest, ModelClips::kBarrierLift, 0.5f) << "up from 0.6 s until it starts to lower";
    Steps(15); // 1.7 s
    EXPECT_GT(Lift(), 10.0f);
    EXPECT_LT(Lift(), ModelClips::kBarrierLift - 1.0f) << "lowering";
    Steps(25); // 2.2 s
    EXPECT_NEAR(Lift(), 0.0f, 1e-3f);
    EXPECT_FALSE(barrier->GetGameObject().GetComponentsInChildren<ClipAnimator>(true).front()->Enabled());
}

// Each half of the clip moves within its first 0.4 s and the controller
// stops it after 0.5 s, so the pole ends up, then down, at any frame rate.
class BuiltBarrierFrameRateTest : public BuiltBarrierTest, public ::testing::WithParamInterface<double> {
protected:
    // Frames of the tested length until game time reaches seconds.
    void RunUntil(double seconds) {
        while (rr::Time::Now() < seconds) {
            loop.RunFrame(GetParam());
        }
    }
};

TEST_P(BuiltBarrierFrameRateTest, ThePoleEndsItsLiftUpAndItsLoweringDown) {
    const double arrival = rr::Time::Now();
    CarObject(0).GetTransform().SetPosition(barrier->Position());
    const ClipAnimator& anim = *barrier->GetGameObject().GetComponentsInChildren<ClipAnimator>(true).front();
    RunUntil(arrival + 1.0);
    EXPECT_FALSE(anim.Enabled()) << "the lift is over";
    EXPECT_NEAR(Lift(), ModelClips::kBarrierLift, 0.5f) << "and left the pole up";
    RunUntil(arrival + 2.8);
    EXPECT_FALSE(anim.Enabled()) << "the lowering is over";
    EXPECT_EQ(anim.PlayCount(), 2);
    EXPECT_NEAR(Lift(), 0.0f, 0.5f) << "and left the pole down";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, BuiltBarrierFrameRateTest,
                         ::testing::Values(1.0 / 20.0, 1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0));

} // namespace
} // namespace traffic_test
