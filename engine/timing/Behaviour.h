#pragma once

#include "engine/scene/Component.h"
#include "engine/timing/Routine.h"
#include "engine/timing/RoutineHandle.h"
#include "engine/timing/RoutineHost.h"

namespace rr {

// A component that can own routines. Its routines stop when it is destroyed
// or its object leaves the active hierarchy (they do not resume on
// reactivation); disabling the component alone keeps them running.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {} // routines are never copied
    ~Behaviour() override { StopAllCoroutines(); }

    // Runs routine up to its first wait before returning. Refused (a warning,
    // an empty handle) while the object is inactive in the hierarchy.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    void OnObjectDeactivated() override { StopAllCoroutines(); }
    void OnBeforeDestroy() override { StopAllCoroutines(); }

private:
    RoutineHost mRoutines;
};

// `class Hearts : public BehaviourOf<Hearts> {...}`
template <class Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

} // namespace rr
