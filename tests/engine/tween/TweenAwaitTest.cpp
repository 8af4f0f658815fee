/*
 * Lets routines wait for tweens and checks the exact frame in which they go on. In each frame the
 * routines are resumed before the tweens are updated, so an end reached in the tween phase is seen
 * by the waiting routine one frame later. A wait ends when the tween completes, is killed or loses
 * its target, so a routine that cares has to ask the handle which it was.
 */
#include "engine/tween/TweenAwait.h"

#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Behaviour.h"
#include "engine/timing/RoutineScheduler.h"
#include "engine/timing/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rr {
namespace {

using Lines = std::vector<std::string>;

class Shaker : public BehaviourOf<Shaker> {
public:
    Lines log;
    TweenHandle tween;

    Routine WaitFor(TweenHandle handle) {
        log.push_back("wait@" + std::to_string(Time::FrameCount()));
        co_await handle.WaitForCompletion();
        log.push_back("resumed@" + std::to_string(Time::FrameCount()));
    }
    // A bumped body: tilt by −10° about local z, then back, each awaited.
    Routine Vibrate(Transform* body) {
        // Each target is worked out when its line runs. The second one therefore reads the
        // attitude left by the first tilt, not the one at the start of the routine.
        co_await Tweens::LocalRotate(*body, body->LocalEulerAngles() + glm::vec3(0, 0, -10), 0.1f)
            .WaitForCompletion();
        log.push_back("tilted@" + std::to_string(Time::FrameCount()));
        co_await Tweens::LocalRotate(*body, body->LocalEulerAngles() + glm::vec3(0, 0, 10), 0.1f)
            .WaitForCompletion();
        log.push_back("back@" + std::to_string(Time::FrameCount()));
    }
};

class TweenAwaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Scene::SetCurrent(&scene);
        RoutineScheduler::SetCurrent(&scheduler);
        TweenManager::SetCurrent(&tweens);
        // The component is created last, once the scene, the scheduler and the tween manager are
        // all current.
        shaker = &scene.CreateGameObject("car").AddComponent<Shaker>();
    }
    void TearDown() override {
        TweenManager::SetCurrent(nullptr);
        RoutineScheduler::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }
    // The frame loop's order, without physics and input.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        scene.RunUpdate();
        scheduler.ResumeAfterUpdate();
        // This must stay after ResumeAfterUpdate: the frame numbers expected below depend on it. A
        // tween started by a routine in that phase also gets its first update in the same frame.
        tweens.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        scheduler.ResumeAtEndOfFrame();
        scene.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    TweenManager tweens;
    RoutineScheduler scheduler;
    Scene scene;
    Shaker* shaker = nullptr;
};

TEST_F(TweenAwaitTest, ARoutineResumesTheFrameAfterItsTweenCompletes) {
    float value = 0.0f;
    // The getter and setter refer to the test's local value, which stays alive for the whole
    // tween. An unanchored target uses the address as its key and has no scene object behind it.
    TweenHandle tween = Tweens::Float(
        TweenTarget::Unanchored(&value), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    shaker->StartCoroutine(shaker->WaitFor(tween));
    Frames(30); // 0.5 s: the tween completes in frame 30's tween phase, after the routines ran
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(shaker->log, (Lines{"wait@0"}));
    Frame();
    EXPECT_EQ(shaker->log, (Lines{"wait@0", "resumed@31"}));
}

TEST_F(TweenAwaitTest, AWaitOnAKilledTweenEnds) {
    GameObject& coin = scene.CreateGameObject("coin");
    TweenHandle tween = Tweens::Move(coin.GetTransform(), {0, 5, 0}, 10.0f);
    shaker->StartCoroutine(shaker->WaitFor(tween));
    Frames(3);
    // The kill falls between frames 3 and 4, so the routine goes on in frame 4 even though the
    // tween had most of its 10 s left. The handle must not report completion.
    tweens.Kill(coin.GetTransform());
    Frame();
    EXPECT_EQ(shaker->log, (Lines{"wait@0", "resumed@4"}));
    EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenAwaitTest, AWaitEndsWhenTheTargetIsDestroyed) {
    GameObject& coin = scene.CreateGameObject("coin");
    TweenHandle tween = Tweens::Move(coin.GetTransform(), {0, 5, 0}, 10.0f);
    shaker->StartCoroutine(shaker->WaitFor(tween));
    Frames(2);
    scene.Destroy(coin);
    Frames(2); // frame 3 flushes it; frame 4's tweens notice
    EXPECT_FALSE(tween.IsActive());
    // The tween phase of frame 4 ends the tween after that frame's routines have run, so the wait
    // ends in frame 5.
    Frame();
    EXPECT_EQ(shaker->log, (Lines{"wait@0", "resumed@5"}));
}

TEST_F(TweenAwaitTest, AwaitedTiltAndReturnEndAtTheStartingAttitude) {
    Transform& body = scene.CreateGameObject("Body", &shaker->GetTransform()).GetTransform();
    body.SetLocalEulerAngles({0, 90, 0});
    const glm::quat rest = body.LocalRotation();
    shaker->StartCoroutine(shaker->Vibrate(&body));
    // Each 0.1 s tilt takes 6 frames and the routine goes on the frame after.
    Frames(6);
    // The angle may be read back as 350 instead of -10, so it is wrapped before the comparison.
    EXPECT_NEAR(Angles::Wrap180(body.LocalEulerAngles().z), -10.0f, 1e-3f);
    Frames(8);
    // The first tilt plays in frames 1 to 6 and the routine resumes in 7. It starts the second
    // tween before that frame's tween phase, so the return plays in frames 7 to 12 and ends the
    // wait in 13.
    EXPECT_EQ(shaker->log, (Lines{"tilted@7", "back@13"}));
    EXPECT_NEAR(std::abs(glm::dot(body.LocalRotation(), rest)), 1.0f, 1e-6f);
    EXPECT_NEAR(Angles::Wrap180(body.LocalEulerAngles().y - 90.0f), 0.0f, 1e-3f);
}

} // namespace
} // namespace rr
