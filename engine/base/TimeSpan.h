#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace rr {

// A signed length of time in 100-ns ticks, the unit of DateTime. A plain value:
// construct from ticks or through the From* helpers.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}

    // Rounds to the nearest tick, halves away from zero; a value beyond the
    // 64-bit tick range saturates and NaN gives zero.
    static TimeSpan FromSeconds(double seconds) {
        const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
        if (std::isnan(ticks)) {
            return TimeSpan();
        }
        // 2^63 as a double; anything at or beyond it does not fit in int64.
        constexpr double kLimit = 9223372036854775808.0;
        if (ticks >= kLimit) {
            return TimeSpan(INT64_MAX);
        }
        if (ticks < -kLimit) {
            return TimeSpan(INT64_MIN);
        }
        return TimeSpan(static_cast<int64_t>(ticks));
    }
    static constexpr TimeSpan FromDays(int64_t days) { return TimeSpan(days * kTicksPerDay); }

    constexpr int64_t Ticks() const { return mTicks; }

    // The whole span in the named unit, fractions included.
    constexpr double TotalDays() const { return static_cast<double>(mTicks) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(mTicks) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(mTicks) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(mTicks) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(mTicks) / kTicksPerMillisecond; }

    // The components of a "d.hh:mm:ss" reading; each carries the span's sign.
    constexpr int64_t Days() const { return mTicks / kTicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(mTicks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(mTicks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(mTicks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(mTicks / kTicksPerMillisecond % 1000); }

    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.mTicks + b.mTicks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.mTicks - b.mTicks); }
    friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

private:
    int64_t mTicks = 0;
};

} // namespace rr
