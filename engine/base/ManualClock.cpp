#include "engine/base/ManualClock.h"

namespace rr {

DateTime ManualClock::DefaultStartUtc() {
    return DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);
}

void ManualClock::SetLocal(DateTime local) {
    if (local.Kind() == DateTimeKind::Utc) {
        mNowUtc = local;
        return;
    }
    // Unspecified converts as local; a Local value from ToLocalTime keeps which
    // pass through a repeated hour it meant.
    mNowUtc = local.ToUniversalTime();
}

void ManualClock::SetUtc(DateTime utc) {
    mNowUtc = utc.Kind() == DateTimeKind::Local ? utc.ToUniversalTime()
                                                : DateTime::SpecifyKind(utc, DateTimeKind::Utc);
}

} // namespace rr
