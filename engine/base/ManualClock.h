#pragma once

#include "engine/base/WallClock.h"

namespace rr {

// A clock that stands still until told to move: for tests and the headless
// loop (the automation protocol's clock-set / clock-advance).
class ManualClock final : public WallClock {
public:
    // 2026-01-01 12:00:00 UTC: fixed, so headless runs repeat.
    static DateTime DefaultStartUtc();

    ManualClock() : ManualClock(DefaultStartUtc()) {}
    // Starts at the given instant (as SetUtc takes it).
    explicit ManualClock(DateTime startUtc) { SetUtc(startUtc); }

    DateTime NowUtc() const override { return mNowUtc; }

    // Sets the wall time in the local zone. A Utc value is taken as the instant
    // it names; Local and Unspecified as a local reading.
    void SetLocal(DateTime local);
    // Sets the instant. A Local value is converted; Utc and Unspecified are
    // taken as UTC.
    void SetUtc(DateTime utc);
    // Moves the clock; negative seconds move it back (as a player changing the
    // phone's date would).
    void AdvanceSeconds(double seconds) { mNowUtc = mNowUtc.AddSeconds(seconds); }

private:
    DateTime mNowUtc;
};

} // namespace rr
