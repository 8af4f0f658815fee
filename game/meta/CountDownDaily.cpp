/*
 * Steps the login count-down through one DayPeriod over its three saved keys; once the time left
 * reaches 0, ShowTask does nothing until SaveTask restarts it.
 */
#include "game/meta/CountDownDaily.h"

#include "engine/base/Log.h"
#include "game/common/SavedKeys.h"
#include "game/meta/CountDownText.h"
#include "game/meta/DayPeriod.h"

namespace {

constexpr DayPeriod kPeriod{SavedKeys::DAILY_TIME, SavedKeys::DAILY_LENGTH, SavedKeys::DAILY_TIME_LEFT};

} // namespace

void CountDownDaily::ShowTask() {
    if (kPeriod.Left() <= 0.0f) {
        return;
    }
    DisplayTime(kPeriod.Recompute());
}

void CountDownDaily::SaveTask() {
    // The restart happens inside the log call's argument, so dropping this line would also stop
    // the count-down from restarting.
    rr::Log::Error("SaveDaily_: " + kPeriod.RestartToday(timeValue).ToString());
}

void CountDownDaily::DisplayTime(float t) {
    if (rr::Text* label = timerText.Get()) {
        label->text = CountDownText(t);
    }
}
