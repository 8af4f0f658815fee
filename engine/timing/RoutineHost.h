#pragma once

#include "engine/timing/Routine.h"
#include "engine/timing/RoutineHandle.h"

#include <vector>

namespace rr {

class Component;

// Owns routines for a plain object that is not a component (a service such
// as analytics or an ad client holds one as a member): they run on the
// current RoutineScheduler like any other, with every wait, and stop when
// stopped by handle, by StopAllCoroutines or when the host is destroyed. A
// stopped routine's frames are destroyed without resuming. Main thread only;
// the host must not outlive the frame loop it started routines on.
class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost() { StopAllCoroutines(); }

    // Runs routine up to its first wait before returning; an empty handle if
    // it finished there.
    RoutineHandle StartCoroutine(Routine routine);
    // As above, and the routine also stops once owner is destroyed (Behaviour).
    RoutineHandle StartCoroutine(Component& owner, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Routines started here that have not ended.
    std::size_t RunningCount() const;

private:
    RoutineHandle Keep(RoutineHandle handle);

    std::vector<RoutineHandle> mRoutines;
};

} // namespace rr
