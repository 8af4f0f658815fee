#pragma once

#include "engine/timing/Waits.h"
#include "engine/tween/TweenHandle.h"

namespace rr {

// Waits on the handle's "no longer active", not on "complete": a routine
// waiting for a tween that was killed, or whose target died, goes on too.
inline WaitUntil TweenHandle::WaitForCompletion() const {
    return WaitUntil([handle = *this] { return !handle.IsActive(); });
}

} // namespace rr
