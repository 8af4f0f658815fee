#include "engine/app/ApplicationSettings.h"

namespace rr {
namespace {

// A sleep this short would overshoot more often than it helps.
constexpr double kSleepTolerance = 0.001;

} // namespace

void ApplicationSettings::SetTargetFrameRate(int framesPerSecond) {
    sTargetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

double ApplicationSettings::PacingSleep(double spentSeconds) {
    const double rest = TargetFrameSeconds() - spentSeconds;
    return rest > kSleepTolerance ? rest : 0.0;
}

void ApplicationSettings::Reset() {
    sTargetFrameRate = kDefaultFrameRate;
    sVsync = true;
    sKeepScreenOn = true;
}

} // namespace rr
