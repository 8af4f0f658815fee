#include "game/meta/DayPeriod.h"

#include "engine/base/WallClock.h"
#include "engine/prefs/Preferences.h"

#include <optional>

float DayPeriod::Left() const {
    return rr::Preferences::Shared().GetFloat(leftKey);
}

float DayPeriod::Recompute() const {
    rr::Preferences& prefs = rr::Preferences::Shared();
    const float length = prefs.GetFloat(lengthKey);
    const std::optional<rr::DateTime> start = rr::DateTime::ParseBinaryText(prefs.GetString(timeKey));
    const double elapsed = start ? (rr::WallClock::Current().Now() - *start).TotalSeconds() : length;
    const float left = length - static_cast<float>(elapsed);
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
