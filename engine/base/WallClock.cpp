/*
 * Keeps one shared clock choice: Current() reads the installed pointer at each call and falls back
 * to a static SystemClock when it is null.
 */
#include "engine/base/WallClock.h"

#include "engine/base/SystemClock.h"

namespace rr {
namespace {

WallClock*& Installed() {
    static WallClock* sClock = nullptr;
    return sClock;
}

} // namespace

WallClock& WallClock::Current() {
    static SystemClock sSystem;
    WallClock* clock = Installed();
    return clock != nullptr ? *clock : sSystem;
}

void WallClock::SetCurrent(WallClock* clock) {
    Installed() = clock;
}

} // namespace rr
