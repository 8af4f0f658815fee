/*
 * Runs the heart pool's recovery clock and takes the entry fee of a mode. Each Update goes through
 * ShowHeart, which works out the time left from the saved stamp or, once the period is over,
 * trades it for a heart. SpendHeart starts a period if none runs, lowers the count on both
 * displays and calls the mode's continuation after the animation. The stamp, the time left and the
 * count live in the preferences, so both displays follow one clock.
 */
#include "game/modes/HeartCountDown.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/TextFormat.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/Preferences.h"
#include "engine/timing/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/meta/CountDownText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

rr::Preferences& Prefs() {
    return rr::Preferences::Shared();
}

// Above zero means a recovery period is running; zero or less means it has ended or none was
// started.
float SavedTimeLeft() {
    return Prefs().GetFloat(SavedKeys::HEART_TIME_LEFT);
}

void SetLabel(const rr::Ref<rr::Text>& label, std::string text) {
    if (rr::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

} // namespace

void HeartCountDown::Start() {
    curHeart = ReadHeart();
    // A full pool's step never touches the count, so it is shown from here.
    SetLabel(curHeartTxt, std::to_string(curHeart));
}

void HeartCountDown::SaveHeart() {
    const rr::DateTime now = rr::WallClock::Current().Now();
    Prefs().SetString(SavedKeys::HEART_TIME, std::to_string(now.ToBinary()));
    Prefs().SetFloat(SavedKeys::HEART_TIME_LEFT, timeValue);
    rr::Log::Error("SaveHeart: " + now.ToString());
}

void HeartCountDown::SetHeart(int heart) {
    curHeart = heart;
    WriteHeart(heart);
    SetLabel(curHeartTxt, std::to_string(heart));
}

// The end of a period takes two frames. With a stamp 1000 seconds old, the first stores 900 - 1000
// = -100; the next sees that no period runs and, with 3 hearts saved, starts a new one and goes to
// 4.
void HeartCountDown::ShowHeart() {
    if (SavedTimeLeft() > 0.0f) {
        const float left = TimeLeft();
        Prefs().SetFloat(SavedKeys::HEART_TIME_LEFT, left);
        DisplayTime(left);
        SetLabel(curHeartTxt, std::to_string(curHeart));
        return;
    }
    if (ReadHeart() < MAX_HEART) {
        SaveHeart();
        WriteHeart(ReadHeart() + 1);
        // Reads the count back, so curHeart and the label show what the pool now holds.
        SetHeart(ReadHeart());
        return;
    }
    DisplayFull();
}

void HeartCountDown::DisplayTime(float timeToDisplay) {
    // A period may still be running when the pool is full; the label then says "Full" and not the
    // time.
    if (curHeart >= MAX_HEART) {
        DisplayFull();
        return;
    }
    SetLabel(timerText, TimerLabel(timeToDisplay));
}

void HeartCountDown::DisplayFull() {
    SetLabel(timerText, "Full");
}

std::string HeartCountDown::TimerLabel(float timeToDisplay) {
    const float t = CountDownShown(timeToDisplay);
    // Only the hours are split off, not taken out of the minutes: a t of 900 gives "00:15:00" and
    // 3725 gives "01:62:05".
    const int hours = static_cast<int>(t) / 3600;
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    return rr::Format("{0:00}:{1:00}:{2:00}", hours, minutes, seconds);
}

bool HeartCountDown::SpendHeart(HeartCountDown* other, HeartScreens& screens,
                                std::function<void()> continuation) {
    // The pool as saved, not this display's last count: a heart may have come
    // back while this display was closed, or the pool been written behind it.
    const int hearts = ReadHeart();
    if (hearts <= 0) {
        screens.OpenMoreLives();
        return false;
    }
    screens.BlockInput();
    // A running period is kept, so spending another heart with 300 seconds left does not push the
    // next one back to 900.
    if (SavedTimeLeft() <= 0.0f) {
        SaveHeart();
        if (other != nullptr) {
            other->SaveHeart();
        }
    }
    SetHeart(hearts - 1);
    SetHeartOf(other, curHeart);
    // The call returns true before continuation has run; that follows when the animation time is
    // over.
    StartCoroutine(AnimHeart(std::move(continuation)));
    return true;
}

void HeartCountDown::SetHeartOf(HeartCountDown* display, int heart) {
    if (display != nullptr) {
        display->SetHeart(heart);
        return;
    }
    kSavedHeart.Write(heart);
}

float HeartCountDown::TimeLeft() {
    const rr::DateTime now = rr::WallClock::Current().Now();
    const std::string saved = Prefs().GetString(SavedKeys::HEART_TIME);
    std::optional<rr::DateTime> start = rr::DateTime::ParseBinaryText(saved);
    // The new stamp must be saved, or each frame would begin again at 900 and the period would
    // never end.
    if (!start) {
        rr::Log::Warning("saved \"" + std::string(SavedKeys::HEART_TIME) + "\" '" + saved +
                         "' is not a date stamp; the recovery period restarts now");
        Prefs().SetString(SavedKeys::HEART_TIME, std::to_string(now.ToBinary()));
        start = now;
    }
    // The difference is negative for a past stamp: started 300 seconds ago, it gives 900 - 300 =
    // 600.
    return static_cast<float>(RECOVER_TIME) + static_cast<float>((*start - now).TotalSeconds());
}

// continuation is taken by value because it has to outlive the SpendHeart call. Without an icon
// the wait still takes place, so the mode starts after the same delay.
rr::Routine HeartCountDown::AnimHeart(std::function<void()> continuation) {
    if (rr::GameObject* icon = animHeart.Get()) {
        // One beat: the icon swells and settles back within the animation.
        rr::Tweens::Scale(icon->GetTransform(), 1.35f, kAnimHeartSeconds * 0.5f)
            .SetLoops(2, rr::LoopType::Yoyo);
    }
    co_await rr::WaitForSeconds(kAnimHeartSeconds);
    if (continuation) {
        continuation();
    }
}
