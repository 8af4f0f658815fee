#include "game/meta/DayPeriod.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/Preferences.h"

#include <optional>
#include <string>

float DayPeriod::Left() const {
    return rr::Preferences::Shared().GetFloat(leftKey);
}

float DayPeriod::Recompute() const {
    rr::Preferences& prefs = rr::Preferences::Shared();
    const float length = prefs.GetFloat(lengthKey);
    // Not a number, the seconds left could never reach 0 and the day would
    // never end; a length beyond kMaxLength would hold it for years.
    if (!(length >= 0.0f && length <= kMaxLength)) {
        rr::Log::Warning("saved \"" + std::string(lengthKey) + "\" " + std::to_string(length) +
                         " is not a period's length; the period is over");
        prefs.SetFloat(lengthKey, 0.0f);
        prefs.SetFloat(leftKey, 0.0f);
        return 0.0f;
    }
    const std::optional<rr::DateTime> start = rr::DateTime::ParseBinaryText(prefs.GetString(timeKey));
    const double elapsed = start ? (rr::WallClock::Current().Now() - *start).TotalSeconds() : length;
    // In double: a day's seconds as a float step by 1/128 s, so the last few
    // milliseconds before midnight would round to none left, and the period
    // restarted then would begin at the same midnight and end again at once.
    const float left = static_cast<float>(static_cast<double>(length) - elapsed);
    prefs.SetFloat(leftKey, left);
    return left;
}

rr::DateTime DayPeriod::RestartToday(float length) const {
    const rr::DateTime midnight = rr::WallClock::Current().Today();
    rr::Preferences& prefs = rr::Preferences::Shared();
    prefs.SetString(timeKey, std::to_string(midnight.ToBinary()));
    prefs.SetFloat(lengthKey, length);
    prefs.SetFloat(leftKey, length);
    return midnight;
}
