#include "engine/timing/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace rr {

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    assert(scheduler != nullptr && "StartCoroutine needs a RoutineScheduler: the frame loop installs one");
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("StartCoroutine refused: '" + GetGameObject().Path() + "' is inactive");
        return {};
    }
    std::erase_if(mRoutines, [&](RoutineHandle handle) { return !scheduler->IsRunning(handle); });
    const RoutineHandle handle = scheduler->Start(*this, std::move(routine));
    if (handle) {
        mRoutines.push_back(handle);
    }
    return handle;
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) {
        scheduler->Stop(handle);
    }
}

void Behaviour::StopAllCoroutines() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (scheduler == nullptr) {
        return;
    }
    std::vector<RoutineHandle> routines;
    routines.swap(mRoutines);
    for (RoutineHandle handle : routines) {
        scheduler->Stop(handle);
    }
}

} // namespace rr
