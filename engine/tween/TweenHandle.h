#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace rr {

class TweenManager;
struct WaitUntil;

// How a looping tween starts its next pass: from the start again, or back the
// way it came (the forward curve mirrored in time).
enum class LoopType { Restart, Yoyo };

// Weak handle to one tween: slot plus generation, so it stays safe to keep
// and use after the tween ended (set-up calls then do nothing and the queries
// read "not active"). Valid while the TweenManager that made it lives (the
// frame loop's, for the whole run). Set-up calls return the handle so they
// chain: `Tweens::Scale(t, 1, 0.3f).SetEase(Ease::OutBack).OnComplete(...)`.
// Main thread only.
class TweenHandle {
public:
    // An empty handle: names no tween.
    TweenHandle() = default;

    // Any time while active; default OutQuad.
    TweenHandle SetEase(Ease ease) const;
    // loops passes in all (-1: forever, never completes; 0 counts as 1). Any
    // time while active.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end becomes start + the given value, with the start read at the
    // first played update. Before the first update only.
    TweenHandle SetRelative(bool relative = true) const;
    // Game seconds (or real seconds with SetUpdate(true)) before the tween
    // starts; its start value is read when the delay is over. Before the
    // first update only.
    TweenHandle SetDelay(float seconds) const;
    // true: advance by unscaled time, ignoring Time::TimeScale (a paused game).
    TweenHandle SetUpdate(bool ignoreTimeScale) const;
    // Runs once, after the final value is applied; never for a tween that is
    // killed, whose target dies, or that loops forever. Replaces any earlier one.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Runs after each update's value is applied. Replaces any earlier one.
    TweenHandle OnUpdate(std::function<void()> callback) const;

    // Playing or waiting on its delay: not yet complete, killed or gone.
    bool IsActive() const;
    // Played to its end. Reads false for killed tweens, for empty handles, and
    // once the finished tween's slot has been reused by a later tween.
    bool IsComplete() const;
    // Seconds played, delay excluded, every pass counted; an ended tween keeps
    // the time it stopped at until its slot is reused (then 0).
    float Elapsed() const;
    // Stops the tween where it is, without its completion callback; with
    // complete, jumps to the end and completes it first (a tween that loops
    // forever is only stopped). Safe on ended and empty handles.
    void Kill(bool complete = false) const;
    // Jumps to the end value and runs the completion callback. Does nothing
    // to a tween that loops forever or has ended.
    void Complete() const;
    // For routines: `co_await handle.WaitForCompletion();` resumes on the first
    // frame after the tween stopped being active (completed, killed, or its
    // target died). Defined in TweenAwait.h.
    WaitUntil WaitForCompletion() const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : mManager(manager), mSlot(slot), mGeneration(generation) {}

    TweenManager* mManager = nullptr;
    std::uint32_t mSlot = 0;
    std::uint32_t mGeneration = 0;
};

} // namespace rr

#include "engine/tween/TweenAwait.h"
