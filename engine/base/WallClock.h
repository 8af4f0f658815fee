#pragma once

#include "engine/base/DateTime.h"

namespace rr {

// The calendar clock the game reads "now" from. The game asks
// WallClock::Current(); tests and the headless loop install a ManualClock so
// dates are reproducible. Main thread only.
class WallClock {
public:
    virtual ~WallClock() = default;

    // The current instant, kind Utc.
    virtual DateTime NowUtc() const = 0;
    // The current instant as local time (the TZ setting), kind Local.
    DateTime Now() const { return NowUtc().ToLocalTime(); }
    // Local midnight starting the current day, kind Local.
    DateTime Today() const { return Now().Date(); }

    // The clock in use: the system clock unless another was installed.
    static WallClock& Current();
    // Installs a clock the caller owns and keeps alive until it is replaced;
    // nullptr restores the system clock.
    static void SetCurrent(WallClock* clock);
};

} // namespace rr
