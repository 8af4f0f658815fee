#include "game/meta/CountDownDaily.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/meta/CountDownText.h"

#include <string>

void CountDownDaily::ShowTask() {
    rr::Preferences& prefs = rr::Preferences::Shared();
    if (prefs.GetFloat(SavedKeys::DAILY_TIME_LEFT) <= 0.0f) {
        return;
    }
    const std::optional<rr::DateTime> start =
        rr::DateTime::ParseBinaryText(prefs.GetString(SavedKeys::DAILY_TIME));
    // A stamp no clock wrote leaves nothing to count from: the claim is due.
    const double elapsed = start ? (rr::WallClock::Current().Now() - *start).TotalSeconds() : timeValue;
    const float left = prefs.GetFloat(SavedKeys::DAILY_LENGTH) - static_cast<float>(elapsed);
    prefs.SetFloat(SavedKeys::DAILY_TIME_LEFT, left);
    DisplayTime(left);
}

void CountDownDaily::SaveTask() {
    const rr::DateTime midnight = rr::WallClock::Current().Today();
    rr::Preferences& prefs = rr::Preferences::Shared();
    prefs.SetString(SavedKeys::DAILY_TIME, std::to_string(midnight.ToBinary()));
    prefs.SetFloat(SavedKeys::DAILY_LENGTH, timeValue);
    prefs.SetFloat(SavedKeys::DAILY_TIME_LEFT, timeValue);
    rr::Log::Error("SaveDaily_: " + midnight.ToString());
}

void CountDownDaily::DisplayTime(float t) {
    rr::Text* label = timerText.Get();
    if (label == nullptr) {
        return;
    }
    label->text = CountDownText(t);
}
