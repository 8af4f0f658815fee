/*
 * Pins down DateTime and TimeSpan: calendar fields against ticks, arithmetic, text, time zones and
 * the 64-bit date stamp. A DateTime holds a reading in 100 ns ticks since year 1 and a kind.
 * Comparison and subtraction look at the readings alone; the zone matters when converting between
 * kinds or when writing and reading local stamps. Zone tests set TZ through ScopedTimeZone, and
 * the conversions follow whatever TZ says at the moment of the call. Out-of-range arithmetic
 * clamps and warns, while the text parsers return an empty result.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Log.h"
#include "tests/engine/base/ScopedTimeZone.h"

#include <climits>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace rr {
namespace {

using test::kBerlin;
using test::kKolkata;
using test::kNewYork;
using test::kSydney;
using test::ScopedTimeZone;

constexpr int64_t kSecond = TimeSpan::kTicksPerSecond;
constexpr int64_t kMinute = TimeSpan::kTicksPerMinute;
constexpr int64_t kHour = TimeSpan::kTicksPerHour;
constexpr int64_t kDay = TimeSpan::kTicksPerDay;
// Layout of a stamp: bit 63 marks a local time, bit 62 a UTC one, neither an unspecified one. The
// low 62 bits hold ticks, which for a local stamp are those of the UTC instant.
constexpr uint64_t kBit63 = 1ull << 63;
constexpr uint64_t kBit62 = 1ull << 62;
// Mask for bits 0 to 61, the tick part.
constexpr uint64_t kLow62 = kBit62 - 1;

// Builds UTC values; the trailing time fields default to midnight.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
// A local reading as typed in, with no instant behind it. In the repeated autumn hour it therefore
// means the later pass.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

// ---- Calendar ----------------------------------------------------------------

TEST(DateTimeCalendar, KnownInstantsHaveKnownTicksAndFields) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        int64_t ticks;
        int dayOfWeek; // 0 = Sunday
    };
    // The first and last years of the range, the Unix epoch, a leap day in a century year and an
    // ordinary date. The last row lies 9999 ticks below the maximum, since its fields stop at
    // milliseconds.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, 4},
        {2000, 2, 29, 13, 45, 30, 123, 630'874'287'301'230'000, 2},
        {2026, 12, 23, 9, 14, 16, 0, 639'336'140'560'000'000, 3},
        {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond,
                             DateTimeKind::Utc);
        EXPECT_EQ(value.Ticks(), c.ticks);
        EXPECT_EQ(value.Kind(), DateTimeKind::Utc);
        // Rebuilt from the expected ticks, not from the value above, so reading the fields is
        // tested apart from composing them.
        const DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
        EXPECT_EQ(back.Millisecond(), c.millisecond);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    // The last midnight plus a day less one tick is the largest value there is.
    EXPECT_EQ(DateTime(9999, 12, 31).AddTicks(kDay - 1).Ticks(), DateTime::kMaxTicks);
}

// Walks every day of years 1..9999 with a hand-rolled calendar, so a slip in
// the era arithmetic at any century or leap boundary shows up.
TEST(DateTimeCalendar, EveryDayMapsToConsecutiveTicksAndBack) {
    // Days since 1 January of year 1, which is tick 0. It moves on with the day loop and never
    // restarts at a month or year.
    int64_t dayIndex = 0;
    int64_t failures = 0;
    // Gives up after a year that brings the count to five, so a broken calendar does not print
    // millions of lines.
    for (int year = 1; year <= 9999 && failures < 5; ++year) {
        // Every fourth year, except centuries not divisible by 400: 2000 is a leap year, 1900 and
        // 2100 are not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int dayOfYear = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= monthDays[month - 1]; ++day, ++dayIndex) {
                ++dayOfYear;
                const DateTime value(year, month, day);
                const DateTime back(dayIndex * kDay);
                // Compared by hand rather than with EXPECT, as this runs about 3.65 million times.
                if (value.Ticks() != dayIndex * kDay || back.Year() != year || back.Month() != month ||
                    back.Day() != day || back.DayOfYear() != dayOfYear) {
                    ADD_FAILURE() << year << "-" << month << "-" << day << " ticks " << value.Ticks()
                                  << " reads back " << back;
                    ++failures;
                }
            }
        }
    }
    // The day after the last one would start one tick past the maximum. This also fails if the
    // walk stopped early.
    EXPECT_EQ(dayIndex * kDay, DateTime::kMaxTicks + 1);
}

TEST(DateTimeCalendar, ValidityFollowsTheGregorianRules) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        bool valid;
    };
    // Each refused row breaks one field, so a missing check shows by itself. Second 60 is refused,
    // so leap seconds cannot be expressed, and years run from 1 to 9999.
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, 0, true},    {2000, 2, 29, 0, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, 0, false},   {2100, 2, 29, 0, 0, 0, 0, false},
        {2026, 4, 31, 0, 0, 0, 0, false},   {2026, 12, 31, 23, 59, 59, 999, true},
        {2026, 13, 1, 0, 0, 0, 0, false},   {2026, 0, 1, 0, 0, 0, 0, false},
        {2026, 1, 0, 0, 0, 0, 0, false},    {2026, 1, 1, 24, 0, 0, 0, false},
        {2026, 1, 1, 0, 60, 0, 0, false},   {2026, 1, 1, 0, 0, 60, 0, false},
        {2026, 1, 1, 0, 0, 0, 1000, false}, {0, 12, 31, 0, 0, 0, 0, false},
        {10000, 1, 1, 0, 0, 0, 0, false},   {1, 1, 1, 0, 0, 0, 0, true},
        {9999, 12, 31, 0, 0, 0, 0, true},   {2026, 1, 1, -1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::IsValid(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                  c.valid)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second
            << "." << c.millisecond;
    }
}

// ---- Arithmetic and comparison -------------------------------------------------

TEST(DateTimeArithmetic, DifferenceIsTheTickDifferenceWhateverTheKinds) {
    const DateTime stamp(2026, 12, 23, 9, 14, 16, DateTimeKind::Local);
    // 150.5 s is a whole number of ticks, so adding and subtracting loses nothing.
    const DateTime now = stamp.AddSeconds(150.5);
    EXPECT_DOUBLE_EQ((now - stamp).TotalSeconds(), 150.5);
    EXPECT_DOUBLE_EQ((stamp - now).TotalSeconds(), -150.5);
    // A Utc and a Local value: no conversion, just the readings.
    EXPECT_EQ((Utc(2026, 1, 1, 0, 0, 10) - Local(2026, 1, 1)).Ticks(), 10 * kSecond);
}

TEST(DateTimeArithmetic, ComparisonIgnoresKind) {
    const DateTime utc = Utc(2026, 5, 1, 8);
    // Relabels the same reading without converting it.
    const DateTime local = DateTime::SpecifyKind(utc, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_GT(utc.AddSeconds(1), local);
    // A default value is tick 0, the lowest possible.
    EXPECT_LE(DateTime(), utc);
}

TEST(DateTimeArithmetic, AddKeepsKindAndRoundsToTheNearestTick) {
    const DateTime start = Local(2026, 3, 1, 12);
    struct Case {
        double seconds;
        int64_t ticks;
    };
    // A tick is 1e-7 s. So 0.26e-7 is a quarter of a tick and becomes 0, while -0.76e-7 is nearer
    // to -1. Truncation would give 0 for both.
    const Case cases[] = {
        {1.5, 15'000'000}, {-1.5, -15'000'000}, {1e-7, 1},
        {0.26e-7, 0},      {-0.76e-7, -1},      {86400.0 * 3, 3 * kDay},
    };
    for (const Case& c : cases) {
        const DateTime moved = start.AddSeconds(c.seconds);
        EXPECT_EQ(moved.Ticks() - start.Ticks(), c.ticks) << c.seconds;
        EXPECT_EQ(moved.Kind(), DateTimeKind::Local);
    }
    // Goes back over the end of February in a year with 28 days; the next line crosses a leap day.
    EXPECT_EQ(start.AddDays(-1), Local(2026, 2, 28, 12));
    EXPECT_EQ(Utc(2024, 2, 28).AddDays(1), Utc(2024, 2, 29));
    EXPECT_EQ((start + TimeSpan::FromSeconds(60)) - TimeSpan(kMinute), start);
}

TEST(DateTimeArithmetic, LeavingTheRangeClampsAndWarns) {
    struct Case {
        const char* name;
        DateTime result;
        int64_t ticks;
    };
    // Must come before the table, because the additions, and so the warnings, happen while the
    // table is being built.
    LogCapture capture;
    const Case cases[] = {
        {"past the end", DateTime(9999, 12, 31, 12, 0, 0).AddSeconds(86400), DateTime::kMaxTicks},
        {"before year 1", DateTime(1, 1, 1, 1, 0, 0).AddDays(-1), 0},
        {"huge day count", DateTime(2026, 1, 1).AddDays(INT_MAX), DateTime::kMaxTicks},
        {"huge negative day count", DateTime(2026, 1, 1).AddDays(INT_MIN), 0},
        {"seconds beyond int64 ticks", DateTime(2026, 1, 1).AddSeconds(1e300), DateTime::kMaxTicks},
        {"ticks that would overflow", DateTime(2026, 1, 1).AddTicks(INT64_MAX), DateTime::kMaxTicks},
        {"negative ticks that would overflow", DateTime(2026, 1, 1).AddTicks(INT64_MIN), 0},
    };
    for (const Case& c : cases) {
        // Values above the range end at the last tick, values below it at 0. The huge steps must
        // be caught before the sum or the conversion to ticks overflows an int64.
        EXPECT_EQ(c.result.Ticks(), c.ticks) << c.name;
    }
    // Exactly one warning for each of the seven additions.
    EXPECT_EQ(capture.Lines().size(), std::size(cases));
    EXPECT_TRUE(capture.Contains("clamped"));
}

TEST(DateTimeArithmetic, DateIsMidnightOfTheSameDayWithTheSameKind) {
    for (const DateTimeKind kind : {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified}) {
        // 1234 ticks below the millisecond make sure that Date clears the finest part as well.
        const DateTime value = DateTime(2026, 12, 23, 9, 14, 16, 789, kind).AddTicks(1234);
        const DateTime midnight = value.Date();
        EXPECT_EQ(midnight.Kind(), kind);
        EXPECT_EQ(midnight, DateTime(2026, 12, 23, 0, 0, 0, 0, kind));
        EXPECT_EQ(value.TimeOfDay().Ticks(), value.Ticks() - midnight.Ticks());
    }
    EXPECT_EQ(DateTime(2026, 1, 1).Date(), DateTime(2026, 1, 1));
    // One tick before midnight still belongs to the previous day, here in the previous year.
    EXPECT_EQ(DateTime(2026, 1, 1).AddTicks(-1).Date(), DateTime(2025, 12, 31));
}

// ---- Text ----------------------------------------------------------------------

TEST(DateTimeText, DefaultAndIsoText) {
    const DateTime value = DateTime(2026, 12, 23, 9, 14, 16, 500, DateTimeKind::Local);
    // Both formats stop at whole seconds: the 500 ms are dropped here.
    EXPECT_EQ(value.ToString(), "12/23/2026 09:14:16");
    EXPECT_EQ(value.ToIsoString(), "2026-12-23T09:14:16");
    EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
    // The last tick prints as :59, so the fraction is cut off. Rounding up would land in the year
    // 10000.
    EXPECT_EQ(DateTime(DateTime::kMaxTicks).ToIsoString(), "9999-12-31T23:59:59");
}

TEST(DateTimeText, ParseIsoReadsTheFieldsAndTheFraction) {
    struct Case {
        const char* text;
        int64_t ticks;
    };
    // The fraction may have one to seven digits and is scaled by its length: .5 is 5,000,000 ticks
    // and .1234567 is 1,234,567, that is 123 ms and 4567 ticks.
    const Case cases[] = {
        {"2026-12-23T09:14:16", DateTime(2026, 12, 23, 9, 14, 16).Ticks()},
        {"2026-12-23T09:14:16.5", DateTime(2026, 12, 23, 9, 14, 16, 500).Ticks()},
        {"2026-12-23T09:14:16.123", DateTime(2026, 12, 23, 9, 14, 16, 123).Ticks()},
        {"2026-12-23T09:14:16.1234567", DateTime(2026, 12, 23, 9, 14, 16, 123).Ticks() + 4567},
        {"0001-01-01T00:00:00", 0},
        {"9999-12-31T23:59:59.9999999", DateTime::kMaxTicks},
        {"2024-02-29T12:00:00", DateTime(2024, 2, 29, 12, 0, 0).Ticks()},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> parsed = DateTime::ParseIso(c.text, DateTimeKind::Local);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
        // The kind comes from the caller, as the text itself carries no zone.
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    }
    EXPECT_EQ(DateTime::ParseIso("2026-12-23T09:14:16", DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeText, ParseIsoRefusesAnythingElse) {
    // The text must match as a whole: no missing time, no zone suffix, no blanks, no fraction that
    // is empty or has eight digits. The +026 entry catches number parsing that accepts a sign as
    // one of the four year digits. Well-formed text with impossible fields, such as 30 February,
    // is refused too.
    const char* cases[] = {
        "",
        "2026-12-23",
        "2026-12-23 09:14:16",
        "2026-12-23t09:14:16",
        "2026-12-23T09:14:16Z",
        "2026-12-23T09:14:16+01:00",
        "2026-12-23T09:14:16.",
        "2026-12-23T09:14:16.12345678",
        "2026-12-23T09:14:16.12a",
        "2026-1-23T09:14:16",
        "+026-12-23T09:14:16",
        "2026-02-30T09:14:16",
        "2025-02-29T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T09:60:00",
        "2026-12-23T09:14:60",
        "0000-01-01T00:00:00",
        " 2026-12-23T09:14:16",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(DateTime::ParseIso(text, DateTimeKind::Local).has_value()) << text;
    }
}

// ---- Time zones ----------------------------------------------------------------

TEST(DateTimeZones, OffsetIsTheOneInForceAtThatInstant) {
    struct Case {
        const char* tz;
        DateTime utc;
        DateTime local;
    };
    // Winter and summer rows for both hemispheres show that the offset depends on the date: Sydney
    // is 11 hours ahead in January and 10 in July. Kolkata adds a half-hour offset, and the 3
    // o'clock row for New York falls back into the previous year.
    const Case cases[] = {
        {kBerlin, Utc(2026, 1, 15, 12), Local(2026, 1, 15, 13)},
        {kBerlin, Utc(2026, 7, 15, 12), Local(2026, 7, 15, 14)},
        {kNewYork, Utc(2026, 1, 15, 12), Local(2026, 1, 15, 7)},
        {kNewYork, Utc(2026, 7, 15, 12), Local(2026, 7, 15, 8)},
        {kNewYork, Utc(2026, 1, 1, 3), Local(2025, 12, 31, 22)},
        {kSydney, Utc(2026, 1, 15, 12), Local(2026, 1, 15, 23)},
        {kSydney, Utc(2026, 7, 15, 12), Local(2026, 7, 15, 22)},
        {kKolkata, Utc(2026, 7, 15, 12), Local(2026, 7, 15, 17, 30)},
        {"UTC0", Utc(2026, 7, 15, 12), Local(2026, 7, 15, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.utc.ToIsoString());
        // Lives for one pass of the loop, so each row is converted under its own zone.
        ScopedTimeZone zone(c.tz);
        const DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        const DateTime utc = c.local.ToUniversalTime();
        EXPECT_EQ(utc, c.utc);
        EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
        // Unspecified converts as UTC one way and as local the other, as in .NET.
        EXPECT_EQ(DateTime::SpecifyKind(c.utc, DateTimeKind::Unspecified).ToLocalTime(), c.local);
        EXPECT_EQ(DateTime::SpecifyKind(c.local, DateTimeKind::Unspecified).ToUniversalTime(), c.utc);
        // Converting to the kind a value already has changes nothing.
        EXPECT_EQ(c.utc.ToUniversalTime(), c.utc);
        EXPECT_EQ(c.local.ToLocalTime(), c.local);
    }
}

TEST(DateTimeZones, FollowsTzChangesWithoutTheCallerCallingTzset) {
    ScopedTimeZone zone(kBerlin);
    const DateTime utc = Utc(2026, 7, 15, 12);
    EXPECT_EQ(utc.ToLocalTime().Hour(), 14);
    // Changes the variable directly, behind the back of the ScopedTimeZone above. A conversion
    // that cached the zone would still answer 14.
    setenv("TZ", kNewYork, 1);
    EXPECT_EQ(utc.ToLocalTime().Hour(), 8);
    EXPECT_EQ(Local(2026, 7, 15, 8).ToUniversalTime(), utc);
    setenv("TZ", kKolkata, 1);
    EXPECT_EQ(DateTime::FromBinary(Local(2026, 7, 15, 17, 30).ToBinary()), Local(2026, 7, 15, 17, 30));
    // 17:30 in Kolkata is 12:00 UTC, so the stamp carries the same ticks as utc.
    EXPECT_EQ(static_cast<uint64_t>(Local(2026, 7, 15, 17, 30).ToBinary()) & kLow62, utc.Ticks());
}

TEST(DateTimeZones, RepeatedHourReadingsKeepTheirInstant) {
    ScopedTimeZone zone(kBerlin);
    // 25 October 2026: 03:00 CEST falls back to 02:00 CET at 01:00 UTC.
    const DateTime firstPass = Utc(2026, 10, 25, 0, 30).ToLocalTime();
    const DateTime secondPass = Utc(2026, 10, 25, 1, 30).ToLocalTime();
    EXPECT_EQ(firstPass, Local(2026, 10, 25, 2, 30));
    EXPECT_EQ(secondPass, Local(2026, 10, 25, 2, 30));
    // The readings compare equal, so the value has to remember which pass it came from. Without
    // that, one of these two lines would be an hour off.
    EXPECT_EQ(firstPass.ToUniversalTime(), Utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(secondPass.ToUniversalTime(), Utc(2026, 10, 25, 1, 30));
    // Arithmetic keeps which pass a reading meant.
    EXPECT_EQ(firstPass.AddSeconds(60).ToUniversalTime(), Utc(2026, 10, 25, 0, 31));
    // A reading typed in (no instant behind it) means the later, standard-time pass.
    EXPECT_EQ(Local(2026, 10, 25, 2, 30).ToUniversalTime(), Utc(2026, 10, 25, 1, 30));
}

TEST(DateTimeZones, SkippedHourReadingsMoveForwardPastTheGap) {
    ScopedTimeZone zone(kBerlin);
    // 29 March 2026: 02:00 CET springs forward to 03:00 CEST at 01:00 UTC.
    const DateTime utc = Local(2026, 3, 29, 2, 30).ToUniversalTime();
    EXPECT_EQ(utc, Utc(2026, 3, 29, 1, 30));
    EXPECT_EQ(utc.ToLocalTime(), Local(2026, 3, 29, 3, 30));
    // The readings on either side of the gap are real and exact.
    EXPECT_EQ(Local(2026, 3, 29, 1, 59, 59).ToUniversalTime(), Utc(2026, 3, 29, 0, 59, 59));
    EXPECT_EQ(Local(2026, 3, 29, 3, 0, 0).ToUniversalTime(), Utc(2026, 3, 29, 1, 0, 0));
}

// ---- Date stamps ---------------------------------------------------------------

// UTC instants spread over each zone's two changes (every 10 minutes from 3
// hours before to 3 hours after, at an odd tick) and over the whole range.
std::vector<DateTime> StampInstants(const std::vector<DateTime>& changes) {
    // Gives 39 instants for each change plus five fixed ones.
    std::vector<DateTime> out;
    for (const DateTime& change : changes) {
        for (int64_t minutes = -180; minutes <= 180; minutes += 10) {
            // 1,234,567 ticks are 0.1234567 s, so a stamp rounded to milliseconds or microseconds
            // would not come back equal.
            out.push_back(change.AddTicks(minutes * kMinute + 1'234'567));
        }
        // The last tick before the change and the change itself, where a wrong comparison at the
        // boundary would show.
        out.push_back(change.AddTicks(-1));
        out.push_back(change);
    }
    // The two outermost dates stay a day or so inside the range, so their local readings cannot
    // leave it. 2038-01-19 03:14:08 is 2^31 seconds after the Unix epoch, the first second a
    // signed 32-bit count cannot hold.
    for (const DateTime& extra : {Utc(1, 1, 2), Utc(1970, 1, 1), Utc(2038, 1, 19, 3, 14, 8),
                                  Utc(2026, 12, 23, 9, 14, 16), Utc(9999, 12, 30, 12)}) {
        out.push_back(extra.AddTicks(7));
    }
    return out;
}

TEST(DateTimeStamp, LocalStampsRoundTripExactlyAndHoldTheUtcInstant) {
    struct Zone {
        const char* tz;
        std::vector<DateTime> changes;
    };
    // The changes are given as UTC instants. Berlin's are both at 01:00 UTC, while New York's
    // differ by an hour because 02:00 local is read at different offsets. Kolkata has no change,
    // so any date does.
    const Zone zones[] = {
        {kBerlin, {Utc(2026, 3, 29, 1), Utc(2026, 10, 25, 1)}},
        {kNewYork, {Utc(2026, 3, 8, 7), Utc(2026, 11, 1, 6)}},
        {kSydney, {Utc(2026, 4, 4, 16), Utc(2026, 10, 3, 16)}},
        {kKolkata, {Utc(2026, 6, 1)}},
    };
    for (const Zone& z : zones) {
        ScopedTimeZone zone(z.tz);
        for (const DateTime& utc : StampInstants(z.changes)) {
            SCOPED_TRACE(std::string(z.tz) + " " + utc.ToIsoString() + " ticks " +
                         std::to_string(utc.Ticks()));
            const DateTime local = utc.ToLocalTime();
            const int64_t stamp = local.ToBinary();
            const uint64_t bits = static_cast<uint64_t>(stamp);
            // Bit 63 is the sign bit, so a local stamp is a negative number and its text begins
            // with a minus sign.
            EXPECT_LT(stamp, 0);
            EXPECT_NE(bits & kBit63, 0u);
            EXPECT_EQ(bits & kBit62, 0u);
            // The ticks stored are those of the UTC instant, not of the reading. This is what lets
            // the repeated hour survive a round trip.
            EXPECT_EQ(static_cast<int64_t>(bits & kLow62), utc.Ticks());

            const std::string text = std::to_string(stamp);
            EXPECT_EQ(text.front(), '-');
            // Goes through decimal text, the form in which the stamp is parsed.
            const std::optional<DateTime> back = DateTime::ParseBinaryText(text);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->Ticks(), local.Ticks());
            EXPECT_EQ(back->Kind(), DateTimeKind::Local);
            // Reading and kind alone would pass with the wrong pass of a repeated hour; going back
            // to UTC shows whether that was restored.
            EXPECT_EQ(back->ToUniversalTime().Ticks(), utc.Ticks());
            EXPECT_EQ(back->ToBinary(), stamp);
            EXPECT_EQ(DateTime::FromBinary(stamp).Ticks(), local.Ticks());

            // The same instant stamped as UTC: reading it back involves no offset.
            const std::optional<DateTime> utcBack = DateTime::ParseBinaryText(std::to_string(utc.ToBinary()));
            ASSERT_TRUE(utcBack.has_value());
            EXPECT_EQ(utcBack->Ticks(), utc.Ticks());
            EXPECT_EQ(utcBack->Kind(), DateTimeKind::Utc);
        }
    }
}

TEST(DateTimeStamp, KnownStampValues) {
    ScopedTimeZone zone(kBerlin);
    // 12:00 CEST is 10:00 UTC.
    const DateTime local = Local(2026, 7, 1, 12);
    EXPECT_EQ(local.ToBinary(),
              static_cast<int64_t>(kBit63 | static_cast<uint64_t>(Utc(2026, 7, 1, 10).Ticks())));
    // 2^63 less the ticks of 10:00 UTC, 639,184,968,000,000,000, with a minus sign. Fixed digits
    // catch a change of layout that a round trip would not notice.
    EXPECT_EQ(std::to_string(local.ToBinary()), "-8584187068854775808");

    const DateTime utc = Utc(2026, 12, 23, 9, 14, 16);
    // 2^62 plus the 639,336,140,560,000,000 ticks of this date. The unspecified stamp on the next
    // line is those ticks alone.
    EXPECT_EQ(utc.ToBinary(), 5'251'022'158'987'387'904);
    EXPECT_EQ(DateTime(2026, 12, 23, 9, 14, 16).ToBinary(), 639'336'140'560'000'000);
    EXPECT_EQ(DateTime::FromBinary(639'336'140'560'000'000).Kind(), DateTimeKind::Unspecified);
    // A stamp of 0 is the default value: tick 0, unspecified.
    EXPECT_EQ(DateTime::FromBinary(0), DateTime());
}

TEST(DateTimeStamp, ReadInAnotherZoneGivesThatZonesReadingOfTheInstant) {
    // Declared outside the block, as the writing zone must be gone before the stamp is read.
    int64_t stamp = 0;
    {
        ScopedTimeZone zone(kBerlin);
        stamp = Local(2026, 7, 1, 12).ToBinary();
    }
    ScopedTimeZone zone(kNewYork);
    const DateTime back = DateTime::FromBinary(stamp);
    // 12:00 in Berlin is 10:00 UTC, which New York reads as 06:00. The instant is kept and the
    // reading changes.
    EXPECT_EQ(back, Local(2026, 7, 1, 6));
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
}

TEST(DateTimeStamp, ReadingsNearTheEndsOfTheRangeRoundTrip) {
    struct Case {
        const char* tz;
        DateTime local;
    };
    // Readings that are in range although their UTC instants are not. 00:30 in Berlin less an hour
    // falls before tick 0, and 23:00 in New York plus five hours runs into the year 10000.
    // Clamping the instant would alter the reading that comes back.
    const Case cases[] = {
        {kBerlin, Local(1, 1, 1, 0, 30)},            // its UTC instant is before year 1
        {kBerlin, DateTime(0, DateTimeKind::Local)}, // the very first tick
        {kNewYork, Local(9999, 12, 31, 23)},         // its UTC instant is after 9999
        {kNewYork, DateTime(DateTime::kMaxTicks, DateTimeKind::Local)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.local.ToIsoString());
        ScopedTimeZone zone(c.tz);
        // Only bit 63 marks a local stamp; an instant before year 1 wraps
        // within bits 0-61 instead of spilling into bit 62.
        const uint64_t bits = static_cast<uint64_t>(c.local.ToBinary());
        // Looks at both flag bits at once: 63 has to be set and 62 clear.
        EXPECT_EQ(bits & (kBit63 | kBit62), kBit63);
        const std::optional<DateTime> back = DateTime::ParseBinaryText(std::to_string(c.local.ToBinary()));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), c.local.Ticks());
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    }
}

TEST(DateTimeStamp, MidnightTodayStaysLocalAndStampsItsUtcInstant) {
    ScopedTimeZone zone(kBerlin);
    // 08:20 UTC is 10:20 in Berlin, already converted, so the value has an instant behind it.
    const DateTime now = Utc(2026, 7, 1, 8, 20).ToLocalTime();
    // Date moves the reading to midnight. The offset must then be worked out for that midnight
    // when the stamp is written.
    const DateTime today = now.Date();
    EXPECT_EQ(today, Local(2026, 7, 1));
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
    // Midnight CEST is 22:00 UTC the day before.
    EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(today.ToBinary()) & kLow62),
              Utc(2026, 6, 30, 22).Ticks());
    EXPECT_EQ(DateTime::FromBinary(today.ToBinary()), today);
}

TEST(DateTimeStamp, ElapsedTimeIsTheDifferenceOfTheLocalReadings) {
    ScopedTimeZone zone(kBerlin);
    struct Case {
        const char* name;
        DateTime stamped;
        DateTime now;
        double seconds;
    };
    // Each row is a moment stamped earlier and a later reading. Noon to noon counts as 86400 s
    // even when 25 or 23 hours really passed, and a clock set back gives a negative result that
    // callers have to expect.
    const Case cases[] = {
        {"same day", Local(2026, 12, 23, 9, 14, 16), Local(2026, 12, 23, 9, 16, 46).AddSeconds(0.5), 150.5},
        // 25 hours pass in UTC across the fall-back night, but the readings
        // are a day apart.
        {"across fall-back", Local(2026, 10, 24, 12), Local(2026, 10, 25, 12), 86400.0},
        {"across spring-forward", Local(2026, 3, 28, 12), Local(2026, 3, 29, 12), 86400.0},
        {"clock set back", Local(2026, 5, 2), Local(2026, 5, 1), -86400.0},
    };
    for (const Case& c : cases) {
        // Stamped, written as text and parsed first, so the difference is taken from a value that
        // has been through storage.
        const std::optional<DateTime> stamped =
            DateTime::ParseBinaryText(std::to_string(c.stamped.ToBinary()));
        ASSERT_TRUE(stamped.has_value()) << c.name;
        EXPECT_DOUBLE_EQ((c.now - *stamped).TotalSeconds(), c.seconds) << c.name;
    }
}

TEST(DateTimeStamp, ParseBinaryTextRefusesGarbage) {
    // One tick too many, with no flag bit: the smallest unspecified stamp that must be refused.
    const std::string tooLargeUnspecified = std::to_string(DateTime::kMaxTicks + 1);
    // The same excess under the UTC flag, so the tick range is checked after the flag has been
    // taken off.
    const std::string tooLargeUtc = std::to_string(static_cast<int64_t>(kBit62 | (DateTime::kMaxTicks + 1)));
    // A local stamp whose instant is far past 9999 (bits 0-61 just below the wrap zone).
    const std::string tooLargeLocal = std::to_string(static_cast<int64_t>(kBit63 | (kBit62 - 2 * kDay)));
    // Besides stray characters, blanks and a plus sign, the list has the two numbers just outside
    // the int64 range and one far beyond it. These must be refused, not cut down to fit.
    const std::string cases[] = {
        "",
        "-",
        "abc",
        "12a",
        "a12",
        " 639336140560000000",
        "639336140560000000 ",
        "+639336140560000000",
        "--1",
        "0x10",
        "1.5",
        "1e5",
        "9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999999",
        tooLargeUnspecified,
        tooLargeUtc,
        tooLargeLocal,
    };
    LogCapture capture;
    for (const std::string& text : cases) {
        EXPECT_FALSE(DateTime::ParseBinaryText(text).has_value()) << '"' << text << '"';
    }
    // Refusing text is silent, so the caller decides what to report. FromBinary, tested below,
    // does warn.
    EXPECT_TRUE(capture.Lines().empty());
    // The shortest valid stamp, to show that the refusals above are not simply for short text.
    EXPECT_TRUE(DateTime::ParseBinaryText("0").has_value());
}

TEST(DateTimeStamp, FromBinaryOfDataNoDateTimeWritesWarns) {
    LogCapture capture;
    // There is no optional to return here, so bad data gives the default value and a warning. A
    // caller that must tell it from a genuine tick 0 needs ParseBinaryText.
    EXPECT_EQ(DateTime::FromBinary(DateTime::kMaxTicks + 1), DateTime());
    EXPECT_TRUE(capture.Contains("out of range"));
}

// ---- TimeSpan ------------------------------------------------------------------

TEST(TimeSpan, ComponentsAndTotals) {
    // A different number in each unit, so components that were swapped or carried wrongly would
    // show.
    const TimeSpan span(1 * kDay + 2 * kHour + 3 * kMinute + 4 * kSecond +
                        5 * TimeSpan::kTicksPerMillisecond);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // 2 h 3 min 4.005 s on top of 24 hours. The totals cover the whole span, while Hours gives
    // just the part left over after whole days.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.005 / 3600);
    const TimeSpan negative = -span;
    // Components are cut towards zero and all carry the sign: minus one day and minus two hours.
    // Rounding down would make it -2 days with positive hours.
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -span.TotalSeconds());
    EXPECT_LT(negative, span);
    EXPECT_EQ(span - span, TimeSpan());
}

TEST(TimeSpan, FromSecondsRoundsHalfAwayAndSaturates) {
    struct Case {
        double seconds;
        int64_t ticks;
    };
    // 0.75 of a tick rounds to 1 on either side of zero, and 0.25 to 0. Converting 1e300 or NaN
    // straight to int64 is undefined in C++, so these must be caught first: the huge values stop
    // at the int64 limits and NaN counts as 0.
    const Case cases[] = {
        {0.0, 0},           {1.5, 15'000'000},   {-1.5, -15'000'000},
        {0.25e-7, 0},       {0.75e-7, 1},        {-0.75e-7, -1},
        {1e300, INT64_MAX}, {-1e300, INT64_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
    }
    EXPECT_EQ(TimeSpan::FromDays(2).Ticks(), 2 * kDay);
}

} // namespace
} // namespace rr
