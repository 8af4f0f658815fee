/*
 * Checks the animator's clock and the pose it gives by running whole frames of fixed length on a
 * small two-object hierarchy. The clips turn the part at a constant rate, so its angle shows
 * directly where the clock stands. The tests start a state, advance frames, switch the animator
 * off and on, and compare the angle, the normalised time and the state name.
 */
#include "game/traffic/ClipAnimator.h"

#include "engine/app/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

glm::quat Turn(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

// An object with a "Part" and an animator whose one-second clips turn the
// part from 0 to 90 degrees: "swing" loops, "once" stops at its end, "rest"
// holds it at 0.
class ClipAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared static state, so it is reset before a test builds its scene and no
        // time carries over from the previous one.
        rr::Time::Reset();
        rr::GameObject& object = loop.GetScene().CreateGameObject("Thing");
        part = &loop.GetScene().CreateGameObject("Part", &object.GetTransform()).GetTransform();
        auto set = std::make_shared<rr::ClipSet>();
        for (const auto& [state, wrap] :
             {std::pair{"swing", rr::WrapMode::Loop}, std::pair{"once", rr::WrapMode::Once}}) {
            rr::AnimationClip clip(1.0f, wrap);
            clip.At("Part").rotation.Add(0.0f, Turn(0.0f)).Add(1.0f, Turn(90.0f));
            set->Add(state, std::move(clip));
        }
        rr::AnimationClip rest(0.0f, rr::WrapMode::Once);
        rest.At("Part").rotation.Add(0.0f, Turn(0.0f));
        set->Add("rest", std::move(rest));
        anim = &object.AddComponent<ClipAnimator>();
        anim->clips = set;
    }

    float Angle() const { return glm::degrees(glm::angle(part->LocalRotation())); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // An eighth of a second is exact in binary, so frames add up without rounding. Each
            // one advances a one-second clip by 90 / 8 = 11.25 degrees at normal speed.
            loop.RunFrame(0.125);
        }
    }

    rr::FrameLoop loop;
    rr::Transform* part = nullptr;
    ClipAnimator* anim = nullptr;
};

TEST_F(ClipAnimatorTest, PosesThePartWhileEnabledAndHoldsItWhileDisabled) {
    anim->Play("swing");
    Frames(2);
    EXPECT_NEAR(Angle(), 22.5f, 1e-3f);
    anim->SetEnabled(false);
    Frames(3);
    EXPECT_NEAR(Angle(), 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.25f);
    anim->SetEnabled(true);
    // Eight frames are exactly one second, so the angle matches only if the three disabled frames
    // did not advance the clock.
    Frames(8);
    EXPECT_NEAR(Angle(), 22.5f, 1e-3f) << "a full loop later";
}

TEST_F(ClipAnimatorTest, ADisabledAnimatorWithARestStateSettlesIntoItAndResumesWhereItWas) {
    anim->restState = "rest";
    anim->Play("swing");
    Frames(4);
    anim->SetEnabled(false);
    // No frame runs in between, so the rest pose has to be applied by the disabling call itself.
    EXPECT_NEAR(Angle(), 0.0f, 1e-3f);
    anim->SetEnabled(true);
    Frames(1);
    // Four frames had reached 0.5 and this one makes it 0.625, which is 56.25 degrees; the rest
    // pose did not disturb the clock.
    EXPECT_NEAR(Angle(), 56.25f, 1e-3f);
}

TEST_F(ClipAnimatorTest, SpeedScalesTheClockAndTheEndIsReportedOnce) {
    std::vector<std::string> ended;
    anim->onClipEnd = [&](const std::string& state) {
        ended.push_back(state);
    };
    anim->speed = 2.0f;
    anim->Play("once", 0.5f);
    Frames(1);
    // Starts at 0.5 and adds 0.125 s at double speed, giving 0.75. The five frames that follow
    // would overshoot, so they also test the clamp at 1 and the single end report.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.75f);
    Frames(5);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
    EXPECT_NEAR(Angle(), 90.0f, 1e-3f);
    EXPECT_EQ(ended, std::vector<std::string>{"once"});
}

TEST_F(ClipAnimatorTest, EnablingBeforeAnyPlayStartsTheDefaultState) {
    anim->SetEnabled(false);
    anim->defaultState = "swing";
    anim->SetEnabled(true);
    EXPECT_EQ(anim->State(), "swing");
    Frames(2);
    EXPECT_NEAR(Angle(), 22.5f, 1e-3f);
    anim->Play("once");
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->State(), "once") << "a state once played is kept";
}

TEST_F(ClipAnimatorTest, AStateWithoutAClipRunsTheAnimatorsOwnClock) {
    anim->length = 2.0f;
    anim->loop = false;
    anim->Play("missing");
    Frames(4);
    // Four frames are 0.5 s of a length of 2 s, hence 0.25. After 24 frames 3 s have passed, and
    // without looping the time stays at 1.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.25f);
    Frames(20);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
    EXPECT_NEAR(Angle(), 0.0f, 1e-3f) << "nothing to pose";
}

} // namespace
