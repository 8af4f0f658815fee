/*
 * Steps a TweenManager by hand and checks values, callbacks and handle state after known amounts
 * of time. Tweens are started through helpers that write to plain floats and are added to the
 * current manager, which moves them in Update. The start value is read late, completion comes
 * after the final value has been written, and a killed tween stops where it is unless it is told
 * to complete. The remaining tests cover changes made from inside callbacks and handles kept after
 * their tween has ended.
 */
#include "engine/tween/TweenManager.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rr {
namespace {

using Lines = std::vector<std::string>;

// Deltas are multiples of 1/8 s unless a case is about frame rounding, so
// the expected values below are exact.
class TweenManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::SetCurrent(&tweens); }
    void TearDown() override { TweenManager::SetCurrent(nullptr); }

    // A float tween on `value` (or another float), with no anchor.
    TweenHandle TweenFloat(float& field, float end, float duration) {
        // The lambdas copy this pointer because they outlive the call. The field has to stay alive
        // as long as the tween, and its address is also the key by which Kill finds it.
        float* target = &field;
        return Tweens::Float(
            TweenTarget::Unanchored(target), [target] { return *target; }, [target](float v) { *target = v; },
            end, duration);
    }
    TweenHandle TweenValue(float end, float duration) { return TweenFloat(value, end, duration); }
    // Scaled and unscaled time move together here. The test of paused time calls Update directly
    // to tell them apart.
    void Frame(float delta) { tweens.Update(delta, delta); }
    void Advance(float seconds, float delta) {
        // Runs whole frames until the time is covered. With steps of 1/8 s or their multiples the
        // sum has no rounding error, so no extra frame slips in.
        for (float t = 0.0f; t < seconds; t += delta) {
            Frame(delta);
        }
    }

    TweenManager tweens;
    float value = 0.0f;
};

TEST_F(TweenManagerTest, PlaysOutQuadByDefaultAndCompletesAfterTheFinalValue) {
    Lines timeline;
    TweenHandle tween = TweenValue(8.0f, 1.0f)
                            .OnUpdate([&] { timeline.push_back("update " + std::to_string(value)); })
                            .OnComplete([&] { timeline.push_back("complete " + std::to_string(value)); });
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Advance(1.0f, 0.25f);
    // 8 · −u(u − 2) at u = 1/4, 1/2, 3/4, 1.
    EXPECT_EQ(timeline, (Lines{"update 3.500000", "update 6.000000", "update 7.500000", "update 8.000000",
                               "complete 8.000000"}));
    // A finished tween is no longer active or counted, yet its handle still reports completion and
    // the elapsed time.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 1.0f);
}

TEST_F(TweenManagerTest, StartValueIsReadAtTheFirstUpdateWhichAlsoAdvances) {
    value = 2.0f;
    TweenValue(10.0f, 1.0f).SetEase(Ease::Linear);
    value = 6.0f; // moved by something else before the tween's first update
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 7.0f); // 6 + (10 − 6) · 1/4, not 6 and not from 2
    Frame(0.75f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenManagerTest, RelativeEndIsTheStartReadAtTheFirstUpdatePlusTheValue) {
    value = 2.0f;
    TweenHandle tween = TweenValue(3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    value = 5.0f;
    Frame(0.5f);
    // The start is 5, not the 2 from when the tween was made, so the end is 5 + 3 = 8 and halfway
    // is 6.5.
    EXPECT_FLOAT_EQ(value, 6.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenManagerTest, YoyoPlaysTheBackwardLegAsTheForwardCurveMirroredInTime) {
    TweenHandle tween = TweenValue(8.0f, 1.0f).SetLoops(2, LoopType::Yoyo); // OutQuad: not symmetric
    std::vector<float> at{value};                                           // at[k]: value at k/8 s
    // 16 steps of 1/8 s cover both legs, so at[8] is the turning point and at[16] the end.
    for (int k = 1; k <= 16; ++k) {
        Frame(0.125f);
        at.push_back(value);
    }
    for (int k = 1; k < 8; ++k) {
        EXPECT_FLOAT_EQ(at[k], at[16 - k]) << "t = " << k / 8.0f << " and 2d − t";
    }
    // On the way back at t = 1.25 the value is the forward curve at 0.75
    // (7.5), not the forward curve at 0.25 turned upside down (8 − 3.5 = 4.5).
    EXPECT_FLOAT_EQ(at[10], 7.5f);
    EXPECT_FLOAT_EQ(at[8], 8.0f);
    EXPECT_FLOAT_EQ(at[16], 0.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenManagerTest, RestartBeginsEachPassFromTheStartAgain) {
    TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    // 1.25 s is a quarter into the second pass, giving 8 · 1/4 = 2. Another 1.25 s is halfway
    // through the third, giving 4, and the last half second reaches the end.
    Advance(1.25f, 0.125f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    Advance(1.25f, 0.125f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Advance(0.5f, 0.125f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenManagerTest, FinitePassesCompleteOnceOnTheFrameThatReachesTheirTotal) {
    struct Case {
        int loops;
        LoopType type;
        float duration;
        float delta;
        int completingFrame;
        float finalValue;
    };
    // The completing frame is passes · duration / delta, for example 3 · 0.5 · 60 = 90. Zero loops
    // count as one pass. An odd number of Yoyo passes ends at 8 and an even number back at 0.
    const Case cases[] = {
        {1, LoopType::Restart, 1.0f, 1.0f / 60.0f, 60, 8.0f}, // float frame steps must not slip a frame
        {1, LoopType::Restart, 1.0f, 0.02f, 50, 8.0f},
        {3, LoopType::Yoyo, 0.5f, 1.0f / 60.0f, 90, 8.0f},
        {0, LoopType::Restart, 0.5f, 0.125f, 4, 8.0f},
        {2, LoopType::Restart, 0.5f, 0.125f, 8, 8.0f},
        {2, LoopType::Yoyo, 0.5f, 0.125f, 8, 0.0f},
        {3, LoopType::Yoyo, 0.5f, 0.125f, 12, 8.0f},
        {4, LoopType::Yoyo, 0.5f, 0.125f, 16, 0.0f},
    };
    for (const Case& c : cases) {
        TweenManager manager;
        // Each case uses a manager of its own, made current so that the helper adds its tween
        // there.
        TweenManager::SetCurrent(&manager);
        value = 0.0f;
        int completions = 0;
        TweenHandle tween =
            TweenValue(8.0f, c.duration).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        // Stops one frame short, so the checks catch a tween that completes too early as well as
        // one that is late.
        for (int frame = 1; frame < c.completingFrame; ++frame) {
            manager.Update(c.delta, c.delta);
        }
        EXPECT_TRUE(tween.IsActive()) << c.loops << " passes, a frame early";
        EXPECT_EQ(completions, 0);
        manager.Update(c.delta, c.delta);
        EXPECT_TRUE(tween.IsComplete()) << c.loops << " passes";
        EXPECT_EQ(completions, 1);
        // An exact comparison: the last step must write the end value itself, not a value eased
        // almost up to it.
        EXPECT_EQ(value, c.finalValue) << c.loops << " passes";
        // Another 60 frames must neither fire the callback again nor write to the value.
        for (int frame = 0; frame < 60; ++frame) {
            manager.Update(c.delta, c.delta);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, c.finalValue);
        EXPECT_EQ(manager.ActiveCount(), 0);
    }
    // The manager of the last case no longer exists, so the fixture's own is made current again.
    TweenManager::SetCurrent(&tweens);
}

TEST_F(TweenManagerTest, LoopingForeverNeverCompletes) {
    struct Case {
        LoopType type;
        float seconds;
        float expected;
    };
    // Linear 0 → 8 in passes of 1 s; pass 101 of a Yoyo runs backwards.
    for (const Case& c : {Case{LoopType::Restart, 100.25f, 2.0f}, Case{LoopType::Restart, 101.25f, 2.0f},
                          Case{LoopType::Yoyo, 100.25f, 2.0f}, Case{LoopType::Yoyo, 101.25f, 6.0f}}) {
        // Restart is a quarter into a pass at both times, which gives 2. For Yoyo, 101.25 s is a
        // quarter into a backward leg, which gives 8 - 2 = 6.
        value = 0.0f;
        int completions = 0;
        TweenHandle tween = TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, c.type).OnComplete([&] {
            ++completions;
        });
        Advance(c.seconds, 0.25f);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FLOAT_EQ(value, c.expected) << c.seconds;
        tween.Complete(); // cannot complete what never ends
        EXPECT_TRUE(tween.IsActive());
        // Asking for completion changes nothing for an endless tween: it is stopped and counted,
        // but there is no end value to jump to and no completion to report.
        EXPECT_EQ(tweens.Kill(TweenTarget::Unanchored(&value), true), 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tween.IsComplete());
        EXPECT_FLOAT_EQ(value, c.expected) << "stopped where it was";
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenManagerTest, KillingATargetStopsItsTweensWhereTheyAreWithoutCompleting) {
    float other = 0.0f;
    float sibling = 0.0f; // a second value under the same key
    int completions = 0;
    const TweenTarget target = TweenTarget::Unanchored(&value);
    TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // The key is separate from what the setter writes. This tween moves sibling but is registered
    // under the address of value, so one Kill must find both.
    Tweens::Float(
        target, [&] { return sibling; }, [&](float v) { sibling = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    TweenHandle untouched = TweenFloat(other, 8.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.25f);
    // Kill returns the number of tweens it stopped. The second call below finds none under the key
    // and returns 0.
    EXPECT_EQ(tweens.Kill(target), 2);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Advance(1.0f, 0.25f);
    // Both stay where the single quarter-second frame left them: 8 · 1/4 = 2 and 4 · 1/4 = 1. The
    // tween under another key plays on to its end.
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FLOAT_EQ(sibling, 1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(untouched.IsComplete());
    EXPECT_FLOAT_EQ(other, 8.0f);
    EXPECT_EQ(tweens.Kill(target), 0);
}

TEST_F(TweenManagerTest, CompletingJumpsToTheEndAndCompletesOnce) {
    struct Case {
        const char* how;
        void (*end)(TweenManager&, TweenHandle, float*);
    };
    const Case cases[] = {
        {"Kill(target, true)",
         [](TweenManager& m, TweenHandle, float* v) {
             m.Kill(TweenTarget::Unanchored(v), true);
         }},
        {"handle.Kill(true)",
         [](TweenManager&, TweenHandle h, float*) {
             h.Kill(true);
         }},
        {"handle.Complete()",
         [](TweenManager&, TweenHandle h, float*) {
             h.Complete();
         }},
    };
    for (const Case& c : cases) {
        // Relative and never updated: completing still reads the start first.
        value = 5.0f;
        int completions = 0;
        float valueAtCompletion = 0.0f;
        TweenHandle tween = TweenValue(3.0f, 1.0f).SetRelative().SetLoops(3, LoopType::Yoyo).OnComplete([&] {
            ++completions;
            // Records what the callback sees, to show that the end value is written before
            // completion is announced.
            valueAtCompletion = value;
        });
        c.end(tweens, tween, &value);
        // The start is read as 5 and the relative end is 8. With an even number of passes the
        // tween would end back at 5.
        EXPECT_FLOAT_EQ(value, 8.0f) << c.how; // 3 passes back and forth end at the far end
        EXPECT_FLOAT_EQ(valueAtCompletion, 8.0f) << c.how;
        EXPECT_EQ(completions, 1) << c.how;
        EXPECT_TRUE(tween.IsComplete()) << c.how;
        // Completing or killing again, or running another frame, must not fire the callback a
        // second time.
        tween.Complete();
        tween.Kill(true);
        Frame(0.25f);
        EXPECT_EQ(completions, 1) << c.how;
    }
}

// A small component whose float can be tweened, so that the tween is tied to something the scene
// can destroy.
class Gauge : public ComponentOf<Gauge> {
public:
    float level = 0.0f;
};

TEST_F(TweenManagerTest, TweenOfADestroyedTargetIsKilledWithoutCallbacks) {
    Scene scene;
    GameObject& object = scene.CreateGameObject("needle");
    Gauge& gauge = object.AddComponent<Gauge>();
    Gauge* raw = &gauge;
    int updates = 0;
    int completions = 0;
    TweenHandle move = Tweens::LocalMove(object.GetTransform(), {8, 0, 0}, 1.0f)
                           .OnUpdate([&] { ++updates; })
                           .OnComplete([&] { ++completions; });
    // The setter keeps a plain pointer: it must never run once the gauge is gone.
    TweenHandle level =
        Tweens::Float(
            gauge, [raw] { return raw->level; }, [raw](float v) { raw->level = v; }, 1.0f, 1.0f)
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { ++completions; });
    Frame(0.25f);
    scene.Destroy(object);
    Frame(0.25f); // destruction takes effect at the end of the frame: still tweening
    // Two tweens over two frames make 4 updates, the second frame included, because Destroy alone
    // has not removed the object yet.
    EXPECT_EQ(updates, 4);
    scene.FlushDestroyed();
    EXPECT_TRUE(move.IsActive()) << "noticed at the next update";
    // The flush does not touch the tweens. This update finds the targets gone and drops both
    // tweens, without a setter, update or completion call.
    Frame(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(level.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Advance(1.0f, 0.25f);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenManagerTest, DelayPostponesTheStartValueAndTheFirstStep) {
    TweenHandle tween = TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_TRUE(tween.IsActive());
    // Elapsed time counts from the end of the delay, so it stays 0 while the tween is waiting,
    // although the tween is already active.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 4.0f;
    Frame(0.375f); // the delay ends 1/8 s into this frame, and that 1/8 s already plays
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.125f);
    // The start was read as 4 after the delay, not as 0 when the tween was made: 4 + (8 - 4) · 1/8
    // = 4.5.
    EXPECT_FLOAT_EQ(value, 4.5f);
    Advance(0.75f, 0.125f);
    EXPECT_TRUE(tween.IsActive());
    Frame(0.125f);
    EXPECT_TRUE(tween.IsComplete()) << "after delay + duration = 1.5 s";
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenManagerTest, TweensThatIgnoreTheTimeScaleRunWhileTheGameIsPaused) {
    float unscaled = 0.0f;
    TweenValue(8.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on the second delta passed to Update, the unscaled one.
    TweenFloat(unscaled, 8.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.25f);
    for (int frame = 0; frame < 3; ++frame) {
        tweens.Update(0.0f, 0.25f); // time scale 0
    }
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Three frames give 0.75 s of real time. Less the 0.25 s delay, 0.5 s of play remains, which
    // is half of 8.
    EXPECT_FLOAT_EQ(unscaled, 4.0f); // the delay is real time too
}

TEST_F(TweenManagerTest, TweensAddedByCallbacksAreFirstUpdatedNextFrame) {
    TweenHandle second;
    TweenValue(8.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // Created while the manager is in the middle of an update. It is counted at once but must
        // not be advanced by the frame that created it.
        second = TweenValue(0.0f, 0.5f).SetEase(Ease::Linear);
    });
    Advance(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(second.Elapsed(), 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Frame(0.25f);
    // A quarter second of a half-second tween from 8 to 0 is halfway, so 4.
    EXPECT_FLOAT_EQ(value, 4.0f); // started from where the first one left it
}

TEST_F(TweenManagerTest, CallbacksMayKillAndReplaceTweensDuringTheWalk) {
    float later = 0.0f;
    // Declared before the callback that captures it by reference and filled in afterwards. The
    // callback first runs in the update, when the handle is already set.
    TweenHandle victim;
    Lines timeline;
    TweenHandle self = TweenValue(8.0f, 1.0f);
    // The handle is captured by copy, so it belongs to the callback. Replacing the callback from
    // inside itself would destroy that copy too early if the manager did not keep the running one
    // alive until it returns.
    self.OnUpdate([&, self] {
        timeline.push_back("first");
        victim.Kill();
        self.OnUpdate([&] { timeline.push_back("replacement"); }); // replaces the running callback
        timeline.push_back("first done");                          // its captures are still alive
    });
    victim = TweenFloat(later, 8.0f, 1.0f);
    Frame(0.25f);
    // The victim was added after self and is reached later in the same walk, so the kill has to
    // take effect at once, before its first value is written.
    EXPECT_FLOAT_EQ(later, 0.0f) << "killed before its turn in the same walk";
    EXPECT_FALSE(victim.IsActive());
    Frame(0.25f);
    EXPECT_EQ(timeline, (Lines{"first", "first done", "replacement"}));
    // A tween may also kill itself from its own update callback; this counts as a kill and not as
    // a completion.
    self.OnUpdate([self] { self.Kill(); });
    Frame(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(self.IsComplete());
}

TEST_F(TweenManagerTest, AHandleOutlivesItsTweenAndNeverReachesALaterOne) {
    TweenHandle empty;
    // A handle that never had a tween accepts the whole chain of calls and does nothing.
    empty.SetEase(Ease::Linear).SetLoops(2).Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FLOAT_EQ(empty.Elapsed(), 0.0f);

    TweenHandle old = TweenValue(8.0f, 0.25f);
    Frame(0.25f);
    EXPECT_TRUE(old.IsComplete());
    float other = 0.0f;
    TweenHandle next = TweenFloat(other, 8.0f, 1.0f).SetEase(Ease::Linear); // likely in old's slot
    // Settings, Kill and Complete on a finished tween's handle must have no effect, even where its
    // storage has been taken over. Otherwise the new tween would be delayed, looped or ended by a
    // stranger.
    old.SetLoops(-1).SetDelay(5.0f).Kill();
    old.Complete();
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(old.IsActive());
    EXPECT_NE(old, next);
    Frame(0.5f);
    // Linear play for half of its second gives 4, so neither the delay nor the kill reached the
    // new tween.
    EXPECT_FLOAT_EQ(other, 4.0f);
}

TEST_F(TweenManagerTest, KillAllStopsEverythingWithoutCompleting) {
    int completions = 0;
    float other = 0.0f;
    TweenValue(8.0f, 1.0f).OnComplete([&] { ++completions; });
    TweenFloat(other, 8.0f, 1.0f).SetDelay(1.0f).OnComplete([&] { ++completions; });
    // A tween still in its delay counts as active.
    EXPECT_EQ(tweens.ActiveCount(), 2);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // 3 s would be enough for both tweens to finish, the delayed one included, so the zero count
    // shows that nothing survived.
    Advance(3.0f, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

} // namespace
} // namespace rr
