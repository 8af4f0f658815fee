/*
 * Carries one deadline from call to call, so each rest depends on earlier frames.
 */
#include "engine/app/FramePacer.h"

#include <algorithm>

namespace rr {

double FramePacer::Rest(double start, double end, double target) {
    double deadline = mDeadline ? *mDeadline + target : start + target;
    if (deadline < end - target) {
        deadline = end;
    }
    mDeadline = deadline;
    const double leftOfFrame = target - (end - start);
    // With target 0.016, a 0.010 s frame rests at most 0.006.
    return std::clamp(std::min(deadline - end, leftOfFrame), 0.0, target);
}

} // namespace rr
