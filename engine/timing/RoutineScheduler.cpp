/*
 * Carries a routine from its start through its waits to its end. Launch gives it a slot and runs
 * the first stretch; a wait reached there goes through SuspendRoutine to Suspend, which queues an
 * entry. The matching phase call later resumes the leaf, and Resume frees the task once it has
 * finished or was asked to stop. Freeing leaves old queue entries behind, so IsCurrent must pass
 * before an entry's task pointer is used.
 */
#include "engine/timing/RoutineScheduler.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/timing/Time.h"

#include <cassert>
#include <exception>

namespace rr {
namespace {
// A deadline one frame away must not slip a frame through rounding: 60 frames
// of 1/60 s summed in double land a hair under 1.0.
constexpr double kDeadlineTolerance = 1e-6;
} // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type.
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("Routine stopped by an exception: ") + error.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
    // Keeps final_suspend from resuming the awaiting caller; control returns to Resume, which sees
    // stopRequested and frees the whole task, outer frames included.
    failed = true;
    if (task != nullptr) {
        task->stopRequested = true;
    }
}

namespace detail {
void SuspendRoutine(Routine::Handle routine, WaitSpec wait) {
    RoutineTask* task = routine.promise().task;
    assert(task != nullptr && RoutineScheduler::Current() != nullptr &&
           "A Routine waits only when started with StartCoroutine on a live scheduler");
    RoutineScheduler::Current()->Suspend(*task, routine, std::move(wait));
}
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    // The frames go while sCurrent is still set, so destructors in them that stop other routines
    // still reach this scheduler.
    for (auto& task : mSlots) {
        task.reset();
    }
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    return Launch(&owner, std::move(routine));
}

RoutineHandle RoutineScheduler::Start(Routine routine) {
    return Launch(nullptr, std::move(routine));
}

RoutineHandle RoutineScheduler::Launch(Component* owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    std::uint32_t slot = 0;
    if (mFreeSlots.empty()) {
        slot = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
        mGenerations.push_back(0);
    } else {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    }
    auto task = std::make_unique<RoutineTask>();
    // Launch and Free each add one, so a live slot has an odd generation. Slot 1 starts at 0,
    // becomes 1 for its first routine, 2 when freed and 3 for the next, and a handle {1, 1} then
    // matches nothing.
    task->handle = {slot, ++mGenerations[slot]};
    task->owner = Ref<Component>(owner);
    task->hasOwner = owner != nullptr;
    task->root = std::move(routine);
    // Must be set before the first resume, because SuspendRoutine finds the task through the
    // promise; nested routines copy it from their parent.
    task->root.GetHandle().promise().task = task.get();
    task->leaf = task->root.GetHandle();
    RoutineTask& started = *task;
    mSlots[slot] = std::move(task);
    ++mRunningCount;
    const RoutineHandle handle = started.handle;
    Resume(started);
    // The first run may already have finished and freed the task, so started must not be read
    // here.
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineTask* task = Find(handle);
    if (task == nullptr) {
        return;
    }
    if (task->running) {
        task->stopRequested = true;
        return;
    }
    Free(*task);
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) const {
    // Slot 0 is never handed out, which makes a default handle fail here.
    if (handle.slot == 0 || handle.slot >= mSlots.size() || mGenerations[handle.slot] != handle.generation) {
        return nullptr;
    }
    return mSlots[handle.slot].get();
}

void RoutineScheduler::Free(RoutineTask& task) {
    const std::uint32_t slot = task.handle.slot;
    // Moving the slot out first: destroying the frames may run destructors
    // that start or stop other routines.
    std::unique_ptr<RoutineTask> owned = std::move(mSlots[slot]);
    ++mGenerations[slot];
    mFreeSlots.push_back(slot);
    --mRunningCount;
    owned.reset();
}

void RoutineScheduler::Suspend(RoutineTask& task, std::coroutine_handle<> leaf, WaitSpec wait) {
    task.leaf = leaf;
    task.waitFrame = Time::FrameCount();
    task.deadline = 0.0;
    if (wait.kind == WaitKind::Seconds) {
        task.deadline = Time::Now() + wait.seconds;
    } else if (wait.kind == WaitKind::RealtimeSeconds) {
        task.deadline = Time::UnscaledNow() + wait.seconds;
    }
    task.wait = std::move(wait);
    // The new serial outdates any earlier entry of this task and also tells Resume that the
    // routine reached another wait.
    const QueueEntry entry{&task, task.handle, ++task.waitSerial};
    switch (task.wait.kind) {
    case WaitKind::FixedUpdate:
        mFixedQueue.push_back(entry);
        break;
    case WaitKind::EndOfFrame:
        mEndOfFrameQueue.push_back(entry);
        break;
    default:
        mFrameQueue.push_back(entry);
        break;
    }
}

void RoutineScheduler::Resume(RoutineTask& task) {
    const RoutineHandle handle = task.handle;
    const std::uint32_t serial = task.waitSerial;
    task.running = true;
    task.leaf.resume();
    // The frame may have suspended again, finished, or asked to be stopped.
    RoutineTask* alive = Find(handle);
    if (alive == nullptr) {
        return;
    }
    alive->running = false;
    // An unchanged serial means that the frame returned without queueing a wait, so nothing would
    // ever resume it and the task is freed.
    const bool suspendedAgain = alive->waitSerial != serial;
    if (alive->stopRequested || !suspendedAgain || alive->root.Done()) {
        Free(*alive);
    }
}

bool RoutineScheduler::IsCurrent(const QueueEntry& entry) const {
    const RoutineTask* task = Find(entry.handle);
    // Find compares generations without touching entry.task, which may already be deleted; the
    // serial is read only after the pointers match.
    return task == entry.task && task->waitSerial == entry.serial && !task->running;
}

bool RoutineScheduler::IsReady(const RoutineTask& task) const {
    // A wait never ends in the frame it began: one begun in frame 10 is first tested in frame 11,
    // even for zero seconds or a condition that already holds.
    if (task.waitFrame >= Time::FrameCount()) {
        return false;
    }
    switch (task.wait.kind) {
    case WaitKind::Seconds:
        return Time::Now() + kDeadlineTolerance >= task.deadline;
    case WaitKind::RealtimeSeconds:
        return Time::UnscaledNow() + kDeadlineTolerance >= task.deadline;
    case WaitKind::Until:
        return task.wait.predicate();
    case WaitKind::While:
        return !task.wait.predicate();
    default:
        return true;
    }
}

void RoutineScheduler::ResumeAfterUpdate() {
    std::vector<QueueEntry> pending;
    pending.swap(mFrameQueue);
    for (const QueueEntry& entry : pending) {
        if (!IsCurrent(entry)) {
            continue;
        }
        // A destroyed owner ends the routine here, before IsReady can call a predicate that may
        // use it.
        if (entry.task->hasOwner && !entry.task->owner) {
            Free(*entry.task);
            continue;
        }
        if (IsReady(*entry.task)) {
            Resume(*entry.task);
        } else {
            // The unchanged entry goes back with its old serial, so it stays current for the next
            // pass.
            mFrameQueue.push_back(entry);
        }
    }
}

void RoutineScheduler::ResumeAfterFixedStep() {
    std::vector<QueueEntry> pending;
    pending.swap(mFixedQueue);
    for (const QueueEntry& entry : pending) {
        // No IsReady test: a physics-step wait ends at the next call, even within the frame it
        // began in.
        if (IsCurrent(entry)) {
            Resume(*entry.task);
        }
    }
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    std::vector<QueueEntry> pending;
    pending.swap(mEndOfFrameQueue);
    for (const QueueEntry& entry : pending) {
        if (IsCurrent(entry)) {
            Resume(*entry.task);
        }
    }
}

} // namespace rr
