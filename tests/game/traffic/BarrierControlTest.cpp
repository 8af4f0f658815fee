#include "TrafficFixture.h"
#include "game/traffic/ClipAnimator.h"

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

} // namespace
} // namespace traffic_test
