#pragma once

#include "engine/timing/Routine.h"

#include <functional>
#include <utility>

namespace rr {

// What a suspended routine waits for. Frame-phase waits (seconds, real-time
// seconds, a condition, the next frame) are checked once per frame after
// Update and never end in the frame they began; a physics-step wait ends after
// the next physics step; an end-of-frame wait after rendering.
enum class WaitKind { Seconds, RealtimeSeconds, Until, While, NextFrame, FixedUpdate, EndOfFrame };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

namespace detail {
// Parks the calling routine on its scheduler; defined in RoutineScheduler.cpp.
void SuspendRoutine(Routine::Handle routine, WaitSpec wait);

struct WaitAwaiter {
    WaitSpec wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { SuspendRoutine(routine, std::move(wait)); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Game seconds (scaled by Time::TimeScale): resumes on the first frame at or after the deadline.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float seconds) : WaitAwaiter{{WaitKind::Seconds, seconds, {}}} {}
};
// Real seconds, ignoring the time scale.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds) : WaitAwaiter{{WaitKind::RealtimeSeconds, seconds, {}}} {}
};
// Resumes on the first frame the predicate holds (checked after Update).
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate)
        : WaitAwaiter{{WaitKind::Until, 0.0, std::move(predicate)}} {}
};
// Resumes on the first frame the predicate no longer holds.
struct WaitWhile : detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> predicate)
        : WaitAwaiter{{WaitKind::While, 0.0, std::move(predicate)}} {}
};
// Resumes next frame, after Update.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{WaitKind::NextFrame, 0.0, {}}} {}
};
// Resumes after the next physics step (delta time is then the step length).
struct WaitForFixedUpdate : detail::WaitAwaiter {
    WaitForFixedUpdate() : WaitAwaiter{{WaitKind::FixedUpdate, 0.0, {}}} {}
};
// Resumes after this frame's rendering.
struct WaitForEndOfFrame : detail::WaitAwaiter {
    WaitForEndOfFrame() : WaitAwaiter{{WaitKind::EndOfFrame, 0.0, {}}} {}
};

} // namespace rr
