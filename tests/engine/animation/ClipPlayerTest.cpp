/*
 * Tests clip playback in two parts. The table cases drive Play and Advance and compare the
 * normalised time and the number of end reports. The pose fixture builds a small model, plays a
 * clip on it and checks what Pose writes to each part, also after parts have been replaced or
 * destroyed.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using rr::AnimationClip;
using rr::ClipPlayer;
using rr::WrapMode;

// One playback run: start is a fraction of the clip, while length and steps are in seconds. The
// last field is how many of the Advance calls must return true.
struct ClockCase {
    const char* name;
    WrapMode wrap;
    float length;
    float start;
    std::vector<float> steps;
    float expected;
    int ends;
};

class ClipPlayerClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClipPlayerClock, AdvancesInNormalisedTimeAndReportsTheEndOnce) {
    const ClockCase& c = GetParam();
    ClipPlayer player;
    player.Play(std::make_shared<const AnimationClip>(c.length, c.wrap), c.start);
    int ends = 0;
    for (const float step : c.steps) {
        ends += player.Advance(step) ? 1 : 0;
    }
    EXPECT_NEAR(player.NormalizedTime(), c.expected, 1e-5f);
    EXPECT_EQ(ends, c.ends);
}

// A step of 1.5 s in a 2 s clip gives 0.75. From 0.5, a step of 0.75 in a 1 s clip reaches 1.25,
// which wraps to 0.25 when looping and clamps to 1.0 when playing once. Five steps of 0.3 make
// 1.5, so the loop stands at 0.5. A clip of zero length stays at 0 and reports no end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPlayerClock,
    ::testing::Values(
        ClockCase{"ALongClipRunsSlower", WrapMode::Loop, 2.0f, 0.0f, {1.5f}, 0.75f, 0},
        ClockCase{"LoopWraps", WrapMode::Loop, 1.0f, 0.5f, {0.75f}, 0.25f, 0},
        ClockCase{"LoopNeverEnds", WrapMode::Loop, 1.0f, 0.0f, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, 0.5f, 0},
        ClockCase{"OnceClampsAtItsEnd", WrapMode::Once, 1.0f, 0.5f, {0.75f}, 1.0f, 1},
        ClockCase{
            "OnceEndsOnceHoweverLongItRuns", WrapMode::Once, 1.0f, 0.0f, {0.5f, 0.6f, 0.5f, 2.0f}, 1.0f, 1},
        ClockCase{"OnceNotYetAtItsEnd", WrapMode::Once, 1.0f, 0.0f, {0.5f, 0.49f}, 0.99f, 0},
        ClockCase{"AnEmptyClipStandsStill", WrapMode::Once, 0.0f, 0.0f, {1.0f}, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipPlayerTest, PlayingAgainStartsTheEndNoticeAfresh) {
    ClipPlayer player;
    const auto clip = std::make_shared<const AnimationClip>(1.0f, WrapMode::Once);
    player.Play(clip, 0.5f);
    EXPECT_TRUE(player.Advance(0.5f));
    // The clip has already reported its end here, so Play must reset that notice as well as the
    // time, or the last Advance would return false.
    player.Play(clip, 0.5f);
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 0.5f);
    EXPECT_TRUE(player.Advance(0.5f));
}

// A model with a leg and a torso holding an arm, and a two-second clip that
// swings the leg, lifts the torso and grows the arm.
class ClipPlayerPose : public ::testing::Test {
protected:
    void SetUp() override {
        root = &scene.CreateGameObject("Model");
        leg = &scene.CreateGameObject("Leg", &root->GetTransform());
        torso = &scene.CreateGameObject("Torso", &root->GetTransform());
        arm = &scene.CreateGameObject("Arm", &torso->GetTransform());
        leg->GetTransform().SetLocalPosition({0.1f, 0.2f, 0.0f});

        // The moving tracks run from 0 to 2 s and playback starts at 0.5, which is 1 s in. The
        // first Pose therefore takes their midpoints: 45 degrees, a height of 0.5 and a scale of
        // 2.
        AnimationClip clip(2.0f, WrapMode::Loop);
        clip.At("Leg").rotation.Add(0.0f, Turn(0.0f)).Add(2.0f, Turn(90.0f));
        clip.At("Torso").position.Add(0.0f, glm::vec3(0.0f)).Add(2.0f, glm::vec3(0.0f, 1.0f, 0.0f));
        clip.At("Torso/Arm").scale.Add(0.0f, glm::vec3(1.0f)).Add(2.0f, glm::vec3(3.0f));
        clip.At("").position.Add(0.0f, glm::vec3(5.0f, 0.0f, 0.0f));
        player.Play(std::make_shared<const AnimationClip>(std::move(clip)), 0.5f);
    }

    static glm::quat Turn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
    // This is the size of the turn without its axis or sign, which is enough because the clip
    // turns the leg one way only.
    static float AngleOf(const rr::GameObject& object) {
        return glm::degrees(glm::angle(object.GetTransform().LocalRotation()));
    }

    rr::Scene scene;
    rr::GameObject* root = nullptr;
    rr::GameObject* leg = nullptr;
    rr::GameObject* torso = nullptr;
    rr::GameObject* arm = nullptr;
    ClipPlayer player;
};

TEST_F(ClipPlayerPose, SetsOnlyTheKeyedValuesOfTheNamedParts) {
    player.Pose(*root);
    EXPECT_NEAR(AngleOf(*leg), 45.0f, 1e-3f);
    EXPECT_EQ(leg->GetTransform().LocalPosition(), glm::vec3(0.1f, 0.2f, 0.0f)) << "no position keys";
    EXPECT_NEAR(torso->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(5.0f, 0.0f, 0.0f))
        << "the empty path is the model";
}

TEST_F(ClipPlayerPose, APartReplacedInPlaceIsPosedAndAGoneOneIsSkipped) {
    player.Pose(*root);
    // Destroy leaves the object readable until FlushDestroyed, which is why the old leg's angle
    // can still be checked below.
    scene.Destroy(*leg);
    rr::GameObject& newLeg = scene.CreateGameObject("Leg", &root->GetTransform());
    // Half a second of a two-second clip adds 0.25, so the time is 0.75 and the leg stands at 67.5
    // degrees.
    player.Advance(0.5f);
    player.Pose(*root);
    EXPECT_NEAR(AngleOf(newLeg), 67.5f, 1e-3f) << "the new leg, found in the frame the old one was destroyed";
    EXPECT_NEAR(AngleOf(*leg), 45.0f, 1e-3f) << "the doomed leg is left alone";

    scene.Destroy(newLeg);
    scene.Destroy(*arm);
    // From here on leg, newLeg and arm must not be used. The clip still has tracks for their
    // paths, and Pose has to pass over them.
    scene.FlushDestroyed();
    // This adds 0.125 to the time, giving 0.875.
    player.Advance(0.25f);
    player.Pose(*root);
    EXPECT_NEAR(torso->GetTransform().LocalPosition().y, 0.875f, 1e-5f)
        << "the parts still there go on moving";
}

} // namespace
