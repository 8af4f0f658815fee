#include "engine/base/DateTime.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace rr {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
constexpr int64_t kDaysToUnixEpoch = DateTime::kUnixEpochTicks / kTicksPerDay; // 719162

// The binary form's layout (see DateTime.h).
constexpr uint64_t kLocalBit = 1ull << 63;
constexpr uint64_t kUtcBit = 1ull << 62;
constexpr uint64_t kTicksMask = kUtcBit - 1;
constexpr int64_t kTicksCeiling = static_cast<int64_t>(kUtcBit);

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks);
}

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil, shifted from 1970 to year 1).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + kDaysToUnixEpoch;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    const int64_t z = days - kDaysToUnixEpoch + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

// ---- Time zone: the C library reads TZ; we only ask it for offsets ----------

// Local minus UTC, in ticks, in force at the UTC instant.
int64_t OffsetAtUtc(int64_t utcTicks) {
    const int64_t seconds = FloorDiv(ClampTicks(utcTicks) - DateTime::kUnixEpochTicks, kTicksPerSecond);
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        static bool sWarned = false;
        if (!sWarned) {
            sWarned = true;
            Log::Warning("DateTime: localtime_r failed; treating local time as UTC");
        }
        return 0;
    }
    // timegm() of the broken-down local time, done here so no C library range
    // limit applies.
    const int64_t localSeconds =
        (DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) - kDaysToUnixEpoch) * 86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return (localSeconds - seconds) * kTicksPerSecond;
}

// The offset to subtract from a local reading to get its UTC instant.
// No offset in force within 14 hours either way differs from the offsets at
// one day before and one day after, so those two (and the offsets they lead
// to) are the only candidates; a candidate fits when the instant it gives
// really has that offset.
int64_t OffsetForLocal(int64_t localTicks, bool earlier) {
    int64_t candidates[4];
    int count = 0;
    auto add = [&](int64_t offset) {
        if (std::find(candidates, candidates + count, offset) == candidates + count) {
            candidates[count++] = offset;
        }
    };
    const int64_t before = OffsetAtUtc(localTicks - kTicksPerDay);
    const int64_t after = OffsetAtUtc(localTicks + kTicksPerDay);
    add(before);
    add(after);
    add(OffsetAtUtc(localTicks - before));
    add(OffsetAtUtc(localTicks - after));

    bool found = false;
    int64_t best = 0;
    for (int i = 0; i < count; ++i) {
        if (OffsetAtUtc(localTicks - candidates[i]) != candidates[i]) {
            continue;
        }
        // Two fits: a repeated hour. The larger offset is the earlier instant.
        if (!found || (earlier ? candidates[i] > best : candidates[i] < best)) {
            best = candidates[i];
        }
        found = true;
    }
    // No fit: the reading is in a skipped hour; the offset before the change
    // carries it forward past the gap.
    return found ? best : before;
}

// True when the local reading of utcTicks also names a later instant, i.e.
// utcTicks is the first pass through a repeated hour.
bool IsEarlierOfRepeated(int64_t localTicks, int64_t utcTicks) {
    return localTicks - OffsetForLocal(localTicks, false) != utcTicks;
}

struct LocalReading {
    int64_t ticks;
    bool ambiguousEarlier;
};

LocalReading LocalFromUtc(int64_t utcTicks) {
    tzset(); // localtime_r need not re-read TZ by itself
    const int64_t local = utcTicks + OffsetAtUtc(utcTicks);
    if (local != ClampTicks(local)) {
        return {ClampTicks(local), false};
    }
    return {local, IsEarlierOfRepeated(local, utcTicks)};
}

int64_t UtcFromLocal(int64_t localTicks, bool earlier) {
    tzset();
    return localTicks - OffsetForLocal(localTicks, earlier);
}

// ---- Text -------------------------------------------------------------------

// Reads exactly `width` decimal digits at text[pos].
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t width, int& outValue) {
    if (pos + width > text.size()) {
        return false;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    outValue = value;
    return true;
}

int64_t CheckedTicks(int64_t ticks) {
    assert(ticks >= 0 && ticks <= DateTime::kMaxTicks &&
           "DateTime ticks out of 0..kMaxTicks; clamp or validate the value before constructing");
    return ClampTicks(ticks);
}

} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : mTicks(CheckedTicks(ticks)), mKind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : mKind(kind) {
    assert(IsValid(year, month, day, hour, minute, second, millisecond) &&
           "DateTime fields name no real date/time; check with DateTime::IsValid first");
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    millisecond = std::clamp(millisecond, 0, 999);
    mTicks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * kTicksPerSecond +
             millisecond * TimeSpan::kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

int DateTime::Year() const {
    return CivilFromDays(mTicks / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(mTicks / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(mTicks / kTicksPerDay).day;
}

int DateTime::DayOfYear() const {
    const int64_t days = mTicks / kTicksPerDay;
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(mTicks - mTicks % kTicksPerDay, mKind, mAmbiguousEarlier);
}

DateTime DateTime::ToUniversalTime() const {
    if (mKind == DateTimeKind::Utc) {
        return *this;
    }
    return DateTime(ClampTicks(UtcFromLocal(mTicks, mAmbiguousEarlier)), DateTimeKind::Utc, false);
}

DateTime DateTime::ToLocalTime() const {
    if (mKind == DateTimeKind::Local) {
        return *this;
    }
    const LocalReading local = LocalFromUtc(mTicks);
    return DateTime(local.ticks, DateTimeKind::Local, local.ambiguousEarlier);
}

int64_t DateTime::ToBinary() const {
    switch (mKind) {
    case DateTimeKind::Local: {
        // Not clamped: a local reading near either end may sit just outside the
        // range in UTC; negative instants wrap into the top of the 62 bits.
        int64_t utc = UtcFromLocal(mTicks, mAmbiguousEarlier);
        if (utc < 0) {
            utc += kTicksCeiling;
        }
        return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalBit);
    }
    case DateTimeKind::Utc:
        return static_cast<int64_t>(static_cast<uint64_t>(mTicks) | kUtcBit);
    case DateTimeKind::Unspecified:
        break;
    }
    return mTicks;
}

std::optional<DateTime> DateTime::TryFromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    if ((bits & kLocalBit) == 0) {
        const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
        if (ticks > kMaxTicks) {
            return std::nullopt;
        }
        return DateTime(ticks, (bits & kUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified, false);
    }
    int64_t utc = static_cast<int64_t>(bits & kTicksMask);
    if (utc > kTicksCeiling - kTicksPerDay) {
        utc -= kTicksCeiling;
    }
    tzset();
    // An instant just outside the range takes the offset at the range's end.
    int64_t local = utc + OffsetAtUtc(utc);
    const bool earlier =
        utc == ClampTicks(utc) && local == ClampTicks(local) && IsEarlierOfRepeated(local, utc);
    // As .NET does: a reading a little before year 1 wraps to a time of that first day.
    if (local < 0) {
        local += kTicksPerDay;
    }
    if (local < 0 || local > kMaxTicks) {
        return std::nullopt;
    }
    return DateTime(local, DateTimeKind::Local, earlier);
}

DateTime DateTime::FromBinary(int64_t data) {
    if (std::optional<DateTime> value = TryFromBinary(data)) {
        return *value;
    }
    Log::Warning("DateTime: binary stamp " + std::to_string(data) + " is out of range; using 0001-01-01");
    return DateTime();
}

std::optional<DateTime> DateTime::ParseBinaryText(std::string_view text) {
    int64_t data = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, data);
    if (text.empty() || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return TryFromBinary(data);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compared before adding: the sum itself could overflow.
    if (ticks > kMaxTicks - mTicks || ticks < -mTicks) {
        Log::Warning("DateTime: " + ToIsoString() + " moved by " + std::to_string(ticks) +
                     " ticks leaves 0001..9999; clamped");
        return DateTime(ticks > 0 ? kMaxTicks : 0, mKind, mAmbiguousEarlier);
    }
    return DateTime(mTicks + ticks, mKind, mAmbiguousEarlier);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(TimeSpan::FromSeconds(seconds).Ticks());
}

DateTime DateTime::AddDays(int days) const {
    // Any count beyond the whole range clamps the same way; bounding it first
    // keeps the multiplication from overflowing.
    constexpr int64_t kRangeDays = kMaxTicks / kTicksPerDay + 1;
    return AddTicks(std::clamp<int64_t>(days, -kRangeDays, kRangeDays) * kTicksPerDay);
}

std::string DateTime::ToString() const {
    const Civil civil = CivilFromDays(mTicks / kTicksPerDay);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", civil.month, civil.day, civil.year,
                  Hour(), Minute(), Second());
    return text;
}

std::string DateTime::ToIsoString() const {
    const Civil civil = CivilFromDays(mTicks / kTicksPerDay);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", civil.year, civil.month, civil.day,
                  Hour(), Minute(), Second());
    return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text, DateTimeKind kind) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 19 || !ReadDigits(text, 0, 4, year) || text[4] != '-' ||
        !ReadDigits(text, 5, 2, month) || text[7] != '-' || !ReadDigits(text, 8, 2, day) || text[10] != 'T' ||
        !ReadDigits(text, 11, 2, hour) || text[13] != ':' || !ReadDigits(text, 14, 2, minute) ||
        text[16] != ':' || !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        int value = 0;
        if (text[19] != '.' || digits < 1 || digits > 7 || !ReadDigits(text, 20, digits, value)) {
            return std::nullopt;
        }
        fraction = value;
        for (std::size_t i = digits; i < 7; ++i) {
            fraction *= 10;
        }
    }
    if (!IsValid(year, month, day, hour, minute, second)) {
        return std::nullopt;
    }
    return DateTime(DateTime(year, month, day, hour, minute, second, 0, kind).mTicks + fraction, kind);
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) {
    static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local"};
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%07lld",
                  static_cast<long long>(value.Ticks() % TimeSpan::kTicksPerSecond));
    return out << value.ToIsoString() << fraction << ' ' << kKinds[static_cast<int>(value.Kind())];
}

} // namespace rr
