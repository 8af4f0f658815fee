#pragma once

// DateTime: a calendar date and time of day, shaped after the .NET type the
// game's rules were written against, so that those rules read the same here.
//
// - The value is a count of 100-ns ticks since 0001-01-01 00:00:00 (proleptic
//   Gregorian) in the value's own reckoning, plus a kind: Utc, Local (the
//   process's time zone, i.e. the TZ setting) or Unspecified.
// - Arithmetic and comparison work on the ticks alone and ignore the kind, as
//   in .NET: "stamp - now" of two local values is the difference of the two
//   wall-clock readings.
// - Local <-> UTC uses the offset in force at that instant (DST included). A
//   local reading inside a fall-back hour names two instants: the value keeps
//   a hidden flag when it came from the earlier one, so converting back (and
//   the date stamp) lands on the same instant. Without the flag the later,
//   standard-time instant is meant. A reading inside a spring-forward gap names
//   no instant; it is taken with the offset before the change, which moves it
//   forward by the gap.
// - The date stamp (ToBinary) is the .NET binary form: Local sets bit 63 and
//   keeps the UTC instant in bits 0-61 (so its decimal text is negative); Utc
//   sets bit 62; Unspecified is the bare ticks. Reading a local stamp back turns
//   the instant into local time with the offset in force at that instant.
// - Results beyond 0001-01-01 .. 9999-12-31 23:59:59.9999999 are clamped to the
//   range; arithmetic that clamps logs a warning.

#include "engine/base/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;     // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00

    // 0001-01-01 00:00:00, Unspecified.
    constexpr DateTime() = default;
    // Ticks outside [0, kMaxTicks] are a programmer error (asserted; clamped in release).
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Civil fields, month and day from 1; fields that name no real date or time
    // (see IsValid) are a programmer error: asserted, and normalised in release.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
        : DateTime(year, month, day, hour, minute, second, 0, kind) {}

    // True when the fields name a date in 1..9999 and a time of day (no leap second).
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    static bool IsLeapYear(int year);
    // 28..31; 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    // The same ticks read as another kind, with no conversion.
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.mTicks, kind); }

    int64_t Ticks() const { return mTicks; }
    DateTimeKind Kind() const { return mKind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerMillisecond % 1000); }
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((mTicks / TimeSpan::kTicksPerDay + 1) % 7); }
    // 1..366.
    int DayOfYear() const;
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::kTicksPerDay); }

    // Midnight starting the same day, same kind ("today at 00:00 local" stays Local).
    DateTime Date() const;

    // The same instant as UTC. Unspecified is taken as local time, as in .NET.
    DateTime ToUniversalTime() const;
    // The same instant as local time. Unspecified is taken as UTC, as in .NET.
    DateTime ToLocalTime() const;

    // The 64-bit date stamp (see the note at the top); FromBinary(ToBinary(x))
    // gives back x exactly, kind included, for any local reading that names an
    // instant.
    int64_t ToBinary() const;
    // Data that no DateTime writes (ticks beyond the range) logs a warning and
    // gives DateTime().
    static DateTime FromBinary(int64_t data);
    // As FromBinary, but nullopt for data no DateTime writes; silent.
    static std::optional<DateTime> TryFromBinary(int64_t data);
    // The decimal text of a stamp, as std::to_string wrote it: an optional '-'
    // and digits, nothing else. Anything else, or a value out of range, gives
    // nullopt; never throws, never logs.
    static std::optional<DateTime> ParseBinaryText(std::string_view text);

    // Rounded to the nearest tick. A result beyond the range is clamped to it
    // and logs a warning.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const;
    DateTime AddTicks(int64_t ticks) const;

    // "MM/dd/yyyy HH:mm:ss", e.g. "12/23/2026 09:14:16".
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss", e.g. "2026-12-23T09:14:16"; no zone suffix.
    std::string ToIsoString() const;
    // "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1-7 digits after '.';
    // the fields must name a real date and time. The result has the given kind.
    // nullopt for anything else; never throws, never logs.
    static std::optional<DateTime> ParseIso(std::string_view text, DateTimeKind kind);

    friend DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.Ticks()); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(-b.Ticks()); }
    // The tick difference, whatever the kinds.
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.mTicks - b.mTicks); }
    // Ticks only: the kind takes no part, as in .NET.
    friend bool operator==(DateTime a, DateTime b) { return a.mTicks == b.mTicks; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.mTicks <=> b.mTicks; }

private:
    DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousEarlier)
        : mTicks(ticks), mKind(kind), mAmbiguousEarlier(ambiguousEarlier) {}

    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
    // Local only: the reading falls in a repeated hour and means its earlier instant.
    bool mAmbiguousEarlier = false;
};

// "2026-12-23T09:14:16.0000000 Local" (for test failure messages).
std::ostream& operator<<(std::ostream& out, const DateTime& value);

} // namespace rr
