/*
 * Drives routines owned by a scene component through a hand-made frame loop and checks in which
 * frame and phase they resume. Runner's coroutines write to its log or to a counter, and the tests
 * compare that with exact frame numbers. The scene, the scheduler and the clock are shared through
 * current pointers and static state, so SetUp must install them before a routine starts. Stopping,
 * deactivation, destruction and exceptions are checked by what no longer gets logged.
 */
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Behaviour.h"
#include "engine/timing/RoutineScheduler.h"
#include "engine/timing/Time.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr {
namespace {

class Runner : public BehaviourOf<Runner> {
public:
    std::vector<std::string> log;

    Routine Seconds(float seconds) {
        log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    // Goes through the three phases in one routine: a fixed step, the next frame's update, and the
    // end of that same frame.
    Routine Phases() {
        co_await WaitForFixedUpdate();
        log.push_back("fixed dt=" + std::to_string(Time::DeltaTime()));
        co_await NextFrame();
        log.push_back("next");
        co_await WaitForEndOfFrame();
        log.push_back("end of frame");
    }
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame();
        log.push_back("child end");
    }
    // Awaiting another routine runs it inside this one. The parent goes on as soon as the child
    // finishes, without a frame in between.
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent resumed@" + std::to_string(Time::FrameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    // Counts through a pointer rather than the log, so the ticks can still be read after the
    // Runner has been destroyed.
    Routine Counter(int* ticks) {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
    // The flag is read through the pointer on each check, so the caller's variable must outlive
    // the wait.
    Routine Condition(const bool* flag, bool until) {
        if (until) {
            co_await WaitUntil([flag] { return *flag; });
        } else {
            co_await WaitWhile([flag] { return *flag; });
        }
        log.push_back("released@" + std::to_string(Time::FrameCount()));
    }
    Routine DeactivatesItself() {
        co_await NextFrame();
        // Deactivating the object does not cut off the code that is running: the line after it
        // still executes, and the routine ends at its next wait.
        GetGameObject().SetActive(false);
        log.push_back("after deactivate");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine ParentOfThrower() {
        co_await Throws();
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Also called by hand in the table tests, where it gives each case a new Runner with an empty
    // log and a clock back at frame 0.
    void SetUp() override {
        Time::Reset();
        Scene::SetCurrent(&scene);
        RoutineScheduler::SetCurrent(&scheduler);
        runner = &scene.CreateGameObject("runner").AddComponent<Runner>();
    }
    void TearDown() override {
        Scene::SetCurrent(nullptr);
        RoutineScheduler::SetCurrent(nullptr);
    }
    // The frame loop's order, without physics, input and tweens.
    void Frame(double delta = 1.0 / 60.0) {
        // BeginFrame returns how many fixed steps are due, which may be none. Fixed steps come
        // before the update, and destroyed objects are removed last, so they still take part in
        // the frame in which they were marked.
        const int steps = Time::BeginFrame(delta);
        for (int i = 0; i < steps; ++i) {
            Time::BeginFixedStep();
            scene.RunFixedUpdate();
            scheduler.ResumeAfterFixedStep();
            Time::EndFixedStep();
        }
        scene.RunUpdate();
        scheduler.ResumeAfterUpdate();
        scheduler.ResumeAtEndOfFrame();
        scene.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Declared before the scene, so it is destroyed after it and is still there while the scene's
    // components go away.
    RoutineScheduler scheduler;
    Scene scene;
    Runner* runner = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameAtOrAfterTheDeadline) {
    struct Case {
        float seconds;
        const char* end;
    };
    // A wait ends on the first frame whose time reaches the deadline. 1 s is 60 frames; 0.01 s is
    // less than one frame of about 0.0167 s; 0.02 s needs two. Zero seconds still waits for frame
    // 1 rather than going on at once.
    for (const Case& c :
         {Case{1.0f, "end@60"}, Case{0.01f, "end@1"}, Case{0.0f, "end@1"}, Case{0.02f, "end@2"}}) {
        SetUp();
        runner->StartCoroutine(runner->Seconds(c.seconds));
        Frames(61);
        EXPECT_EQ(runner->log, (Lines{"begin@0", c.end})) << c.seconds;
        TearDown();
    }
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealtimeDoesNot) {
    // At half speed 120 frames make one game second, while the realtime wait ends after 60. The
    // second line of the log therefore comes from the routine that was started last.
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->Seconds(1.0f));
    runner->StartCoroutine(runner->Realtime(1.0f));
    Frames(121);
    EXPECT_EQ(runner->log, (Lines{"begin@0", "end@60", "end@120"}));
}

TEST_F(RoutineTest, WaitsResumeInTheirFramePhase) {
    runner->StartCoroutine(runner->Phases());
    Frame(); // 1/60 s: no physics step yet
    EXPECT_TRUE(runner->log.empty());
    Frame(); // 2/60 s: one step
    // The fixed step is 0.02 s: one frame has gathered about 0.0167 s, two have about 0.0333 s.
    // "next" is missing here because a NextFrame wait begun in the fixed step does not end in the
    // update of the same frame.
    EXPECT_EQ(runner->log, (Lines{"fixed dt=0.020000"}));
    Frame();
    // Both remaining waits end in frame 3, since the end-of-frame phase comes after the update
    // phase that logged "next".
    EXPECT_EQ(runner->log, (Lines{"fixed dt=0.020000", "next", "end of frame"}));
}

TEST_F(RoutineTest, NestedRoutineRunsLikeASubCall) {
    runner->StartCoroutine(runner->Parent());
    EXPECT_EQ(runner->log, (Lines{"parent start", "child start"})) << "both run at once up to the first wait";
    Frame();
    // Child and parent both move on in frame 1, so nesting adds no extra frame.
    EXPECT_EQ(runner->log, (Lines{"parent start", "child start", "child end", "parent resumed@1"}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, ConditionsAreCheckedEachFrame) {
    bool flag = false;
    // One routine waits for its flag to become true and the other for its flag to become false, so
    // both must hold for three frames and be released in the fourth.
    runner->StartCoroutine(runner->Condition(&flag, true));
    bool held = true;
    runner->StartCoroutine(runner->Condition(&held, false));
    Frames(3);
    EXPECT_TRUE(runner->log.empty());
    flag = true;
    held = false;
    Frame();
    EXPECT_EQ(runner->log, (Lines{"released@4", "released@4"}));
}

TEST_F(RoutineTest, StopEndsARoutineWithoutResumingIt) {
    using Stop = void (*)(Scene&, Runner&, RoutineHandle);
    struct Case {
        const char* how;
        Stop stop;
        // Expected ticks over six frames, with the stop after the second. An immediate stop leaves
        // 2, destruction allows one more for 3, and a routine that keeps running reaches 6.
        int ticks;
    };
    const Case cases[] = {
        {"explicit", [](Scene&, Runner& r, RoutineHandle h) { r.StopCoroutine(h); }, 2},
        {"all", [](Scene&, Runner& r, RoutineHandle) { r.StopAllCoroutines(); }, 2},
        {"object deactivated, then reactivated",
         [](Scene&, Runner& r, RoutineHandle) { r.GetGameObject().SetActive(false); }, 2},
        // Destruction lands at the end of the next frame, which still ticks once.
        {"owner destroyed", [](Scene& s, Runner& r, RoutineHandle) { s.Destroy(r); }, 3},
        {"object destroyed", [](Scene& s, Runner& r, RoutineHandle) { s.Destroy(r.GetGameObject()); }, 3},
        {"component disabled: keeps running", [](Scene&, Runner& r, RoutineHandle) { r.SetEnabled(false); },
         6},
    };
    for (const Case& c : cases) {
        SetUp();
        int ticks = 0;
        // The raw pointer dangles once the Runner is destroyed. The Ref turns false instead, so
        // the code below can ask whether there is still an object to reactivate.
        Ref<Runner> ref(runner);
        const RoutineHandle handle = runner->StartCoroutine(runner->Counter(&ticks));
        Frames(2);
        c.stop(scene, *runner, handle);
        Frames(2);
        if (ref) {
            // Switching the object back on must not revive the routine: the deactivated case still
            // expects 2 ticks after two more frames.
            ref->GetGameObject().SetActive(true);
        }
        Frames(2);
        EXPECT_EQ(ticks, c.ticks) << c.how;
        TearDown();
    }
}

TEST_F(RoutineTest, ARoutineCanDeactivateItsOwnObject) {
    runner->StartCoroutine(runner->DeactivatesItself());
    Frames(3);
    EXPECT_EQ(runner->log, (Lines{"after deactivate"}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveObject) {
    runner->GetGameObject().SetActive(false);
    LogCapture capture;
    // The returned handle is false when the start is refused. The refusal is logged, and nothing
    // is left registered in the scheduler.
    EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
    EXPECT_TRUE(capture.Contains("inactive"));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionStopsTheWholeRoutineAndIsLogged) {
    LogCapture capture;
    // The inner routine throws when it resumes in frame 1. The exception ends the awaiting parent
    // too, so its "never" line is not reached, and it stops at the scheduler instead of escaping
    // from Frame.
    runner->StartCoroutine(runner->ParentOfThrower());
    Frames(2);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppedHandlesStaySafe) {
    const RoutineHandle handle = runner->StartCoroutine(runner->Forever());
    runner->StopCoroutine(handle);
    // A second stop with the same handle does nothing, so callers need not clear a handle after
    // using it.
    runner->StopCoroutine(handle);
    const RoutineHandle next = runner->StartCoroutine(runner->Forever());
    runner->StopCoroutine(handle);
    EXPECT_TRUE(scheduler.IsRunning(next)) << "an old handle must not stop the routine that reused its slot";
}

} // namespace
} // namespace rr
