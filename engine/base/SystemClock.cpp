/*
 * Reads the system clock as UTC, counting 100 ns ticks since 1970 and adding the epoch's own tick
 * count.
 */
#include "engine/base/SystemClock.h"

#include <chrono>

namespace rr {

DateTime SystemClock::NowUtc() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    const int64_t sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    return DateTime(DateTime::kUnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

} // namespace rr
