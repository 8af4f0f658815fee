#pragma once

#include "engine/timing/Coroutine.h"

#include <utility>

namespace rr {

class RoutineScheduler;
struct RoutineTask;

// A timed sequence: a C++20 coroutine that suspends on the waits of Waits.h
// and is resumed by the RoutineScheduler in the frame phase its wait names.
// Start one on its owner with Behaviour::StartCoroutine(SomeRoutine()); it runs
// at once up to its first wait. `co_await Other()` runs Other nested, like a
// sub-call: the caller resumes the moment Other finishes.
//
// A Routine owns its coroutine frame: destroying it (stopping the routine)
// destroys the frame and every nested frame without resuming them.
//
// Prefer member-function coroutines. A lambda that is itself a coroutine keeps
// only a reference to its closure, so its captures dangle once the lambda
// object is gone: pass what it needs as parameters instead.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle finished) noexcept {
                    // A routine that threw does not hand back to its caller: the whole task stops.
                    auto continuation = finished.promise().continuation;
                    return continuation && !finished.promise().failed ? continuation : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();

        std::coroutine_handle<> continuation;
        RoutineTask* task = nullptr; // set when scheduled (or nested into a scheduled one)
        bool failed = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(mHandle); }
    bool Done() const { return !mHandle || mHandle.done(); }
    Handle GetHandle() const { return mHandle; }

    // Nesting: `co_await Child()` inside another Routine.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        mHandle.promise().continuation = parent;
        mHandle.promise().task = parent.promise().task;
        return mHandle;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : mHandle(handle) {}
    void Reset() {
        if (mHandle) {
            mHandle.destroy();
            mHandle = {};
        }
    }

    Handle mHandle;
};

} // namespace rr

#include "engine/timing/Waits.h"
