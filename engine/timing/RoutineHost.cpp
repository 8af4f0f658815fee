/*
 * Starts routines on the current RoutineScheduler and remembers their handles so that they can be
 * stopped together. The scheduler owns the tasks; a handle kept here may name a routine that has
 * already ended, so its state is always asked of the scheduler.
 */
#include "engine/timing/RoutineHost.h"

#include "engine/timing/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace rr {
namespace {

RoutineScheduler& Scheduler() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    assert(scheduler != nullptr && "StartCoroutine needs a RoutineScheduler: the frame loop installs one");
    return *scheduler;
}

} // namespace

RoutineHandle RoutineHost::StartCoroutine(Routine routine) {
    return Keep(Scheduler().Start(std::move(routine)));
}

RoutineHandle RoutineHost::StartCoroutine(Component& owner, Routine routine) {
    return Keep(Scheduler().Start(owner, std::move(routine)));
}

RoutineHandle RoutineHost::Keep(RoutineHandle handle) {
    const RoutineScheduler& scheduler = Scheduler();
    // Ended routines do not report back, so their handles are dropped at the next start; otherwise
    // the list would grow with every routine.
    std::erase_if(mRoutines, [&](RoutineHandle kept) { return !scheduler.IsRunning(kept); });
    if (handle) {
        mRoutines.push_back(handle);
    }
    return handle;
}

void RoutineHost::StopCoroutine(RoutineHandle handle) {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) {
        scheduler->Stop(handle);
    }
}

void RoutineHost::StopAllCoroutines() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (scheduler == nullptr) {
        return;
    }
    std::vector<RoutineHandle> routines;
    // Stopping destroys frames, and destructors in them may call back into this host; the loop
    // walks a private list that such calls cannot change.
    routines.swap(mRoutines);
    for (RoutineHandle handle : routines) {
        scheduler->Stop(handle);
    }
}

std::size_t RoutineHost::RunningCount() const {
    const RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (scheduler == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(
        mRoutines.begin(), mRoutines.end(), [&](RoutineHandle kept) { return scheduler->IsRunning(kept); }));
}

} // namespace rr
