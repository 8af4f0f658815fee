#pragma once

#include "engine/scene/Ref.h"
#include "engine/timing/Routine.h"
#include "engine/timing/RoutineHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class Component;

// One started routine: its root frame, the innermost suspended frame and what
// that frame waits for.
struct RoutineTask {
    Routine root;
    std::coroutine_handle<> leaf;
    Ref<Component> owner;
    bool hasOwner = true; // false: a RoutineHost's routine, ended only by a stop
    WaitSpec wait;
    std::uint64_t waitFrame = 0; // frame in which the current wait began
    double deadline = 0.0;
    std::uint32_t waitSerial = 0;
    RoutineHandle handle;
    bool running = false;
    bool stopRequested = false;
};

// Runs every routine of the game loop.
//
// Design note. Tasks live in a slot table addressed by RoutineHandle (slot +
// generation), so a handle outlives its routine safely. A suspended task sits
// in exactly one queue: the frame queue (seconds, conditions, next frame), the
// physics-step queue or the end-of-frame queue. Each Resume* call swaps its
// queue out before walking it, so a routine that waits again lands in the
// fresh queue and is not resumed twice in one pass; entries carry the task's
// wait serial, so an entry left behind by a stopped or re-queued task is
// dropped. A task stopped while it is running (it deactivated its own object)
// is only marked and is freed when it next suspends: a running frame is never
// destroyed.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    static RoutineScheduler* Current() { return sCurrent; }
    static void SetCurrent(RoutineScheduler* scheduler) { sCurrent = scheduler; }

    // Starts routine on owner and runs it to its first wait before returning.
    // Returns an empty handle if the routine finished in that first run.
    RoutineHandle Start(Component& owner, Routine routine);
    // The same without an owner component: it runs until it ends or is
    // stopped by handle (RoutineHost).
    RoutineHandle Start(Routine routine);
    // Destroys the routine's frames without resuming them. Safe on ended handles.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const { return Find(handle) != nullptr; }
    std::size_t RunningCount() const { return mRunningCount; }

    // Frame loop phases.
    void ResumeAfterFixedStep();
    void ResumeAfterUpdate();
    void ResumeAtEndOfFrame();

    // Called by the waits of Waits.h through the routine's promise.
    void Suspend(RoutineTask& task, std::coroutine_handle<> leaf, WaitSpec wait);

private:
    struct QueueEntry {
        RoutineTask* task;
        RoutineHandle handle;
        std::uint32_t serial;
    };

    RoutineHandle Launch(Component* owner, Routine routine);
    RoutineTask* Find(RoutineHandle handle) const;
    void Resume(RoutineTask& task);
    void Free(RoutineTask& task);
    bool IsCurrent(const QueueEntry& entry) const;
    bool IsReady(const RoutineTask& task) const;

    inline static RoutineScheduler* sCurrent = nullptr;

    std::vector<std::unique_ptr<RoutineTask>> mSlots{1}; // slot 0 stays empty
    std::vector<std::uint32_t> mGenerations{0};
    std::vector<std::uint32_t> mFreeSlots;
    std::vector<QueueEntry> mFrameQueue;
    std::vector<QueueEntry> mFixedQueue;
    std::vector<QueueEntry> mEndOfFrameQueue;
    std::size_t mRunningCount = 0;
};

} // namespace rr
