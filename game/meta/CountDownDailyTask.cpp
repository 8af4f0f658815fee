/*
 * Steps the daily tasks' period and, when it runs out, resets the day and starts the next period
 * in the same step.
 */
#include "game/meta/CountDownDailyTask.h"

#include "engine/base/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/meta/CountDownText.h"
#include "game/meta/DailyTaskManager.h"
#include "game/meta/DayPeriod.h"
#include "game/services/Analytics.h"

#include <string>

namespace {

constexpr DayPeriod kPeriod{SavedKeys::DAILY_TASK_TIME, SavedKeys::DAILY_TASK_LENGTH,
                            SavedKeys::DAILY_TASK_TIME_LEFT};

} // namespace

float CountDownDailyTask::TimeLeft() {
    return kPeriod.Left();
}

void CountDownDailyTask::ShowTask() {
    if (kPeriod.Left() <= 0.0f) {
        ResetDay();
        return;
    }
    DisplayTime(kPeriod.Recompute());
}

void CountDownDailyTask::ResetDay() {
    if (DailyTaskManager* board = DailyTaskManager::instance) {
        board->RefreshAllTasks();
        board->InitTask();
        board->RefreshPrize();
    }
    rr::Preferences::Shared().SetInt(SavedKeys::ADS_SHOP, 0);
    if (DataGame* data = DataGame::instance) {
        // Comes before the report, which reads the static total.
        data->SetTotalday();
        Analytics::LogDaysPlaying(std::to_string(DataGame::TOTAL_DAY));
    }
    // Without this restart the time left would stay at 0 or below and every later frame would
    // reset the day again.
    SaveTask();
    DisplayTime(kPeriod.Recompute());
}

void CountDownDailyTask::SaveTask() {
    // The log call's argument does the restart, so this line is more than a message.
    rr::Log::Error("SaveDailyTask_: " + kPeriod.RestartToday(timeValue).ToString());
}

void CountDownDailyTask::DisplayTime(float t) {
    if (rr::Text* label = timerText.Get()) {
        label->text = CountDownText(t);
    }
}
