/*
 * Forwards routine calls to the component's RoutineHost with the component as owner. Deactivation
 * is what stops routines, so one started on an already inactive object would miss it.
 */
#include "engine/timing/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace rr {

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("StartCoroutine refused: '" + GetGameObject().Path() + "' is inactive");
        return {};
    }
    return mRoutines.StartCoroutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    mRoutines.StopCoroutine(handle);
}

void Behaviour::StopAllCoroutines() {
    mRoutines.StopAllCoroutines();
}

} // namespace rr
