#include "engine/timing/Time.h"

#include <algorithm>

namespace rr {

// The accumulator compares with a small tolerance: 1/60 s frames against
// 0.02 s steps would otherwise drift a step late after enough additions.
namespace {
constexpr double kStepTolerance = 1e-9;
}

int Time::BeginFrame(double unscaledDelta) {
    ++sFrameCount;
    const double unscaled = std::max(0.0, unscaledDelta);
    const double scaled = std::min(unscaled, static_cast<double>(kMaximumDelta)) * sTimeScale;
    sUnscaledDeltaTime = static_cast<float>(unscaled);
    sDeltaTime = static_cast<float>(scaled);
    sUnscaledTime += unscaled;
    sTime += scaled;
    sAccumulator += scaled;
    int steps = 0;
    while (sAccumulator + kStepTolerance >= sFixedDeltaTime) {
        sAccumulator -= sFixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Time::BeginFixedStep() {
    sFixedTime += sFixedDeltaTime;
    sInFixedStep = true;
}

void Time::EndFixedStep() {
    sInFixedStep = false;
}

void Time::Reset() {
    sDeltaTime = 0.0f;
    sUnscaledDeltaTime = 0.0f;
    sFixedDeltaTime = kFixedStep;
    sTime = 0.0;
    sFixedTime = 0.0;
    sUnscaledTime = 0.0;
    sAccumulator = 0.0;
    sTimeScale = 1.0f;
    sFrameCount = 0;
    sInFixedStep = false;
}

} // namespace rr
