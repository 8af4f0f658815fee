/*
 * Changes the shared static settings, keeping the frame rate above zero because TargetFrameSeconds
 * divides by it.
 */
#include "engine/app/ApplicationSettings.h"

namespace rr {

void ApplicationSettings::SetTargetFrameRate(int framesPerSecond) {
    sTargetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void ApplicationSettings::Reset() {
    sTargetFrameRate = kDefaultFrameRate;
    sVsync = true;
    sKeepScreenOn = true;
}

} // namespace rr
