/*
 * Keeps each row's wait in three saved values and recomputes the time left from the start stamp on
 * each step, instead of subtracting frame times. The saved time left is also the switch: SaveTask
 * sets it above 0, and ShowTask counts until it falls to 0 or below.
 */
#include "game/meta/CountDownTask.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataTask.h"
#include "game/meta/CountDownText.h"
#include "game/meta/TaskManager.h"

#include <string>

namespace {

rr::Preferences& Prefs() {
    return rr::Preferences::Shared();
}

std::string Key(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

} // namespace

float CountDownTask::TimeLeft(int n) {
    return Prefs().GetFloat(Key(SavedKeys::TASK_TIME_LEFT_PREFIX, n));
}

void CountDownTask::EndWait(int n) {
    // Zeroing the time left is enough: ShowTask tests it before it looks at the stamp or the
    // length.
    Prefs().SetFloat(Key(SavedKeys::TASK_TIME_LEFT_PREFIX, n), 0.0f);
}

void CountDownTask::SaveTask() {
    const rr::DateTime now = rr::WallClock::Current().Now();
    Prefs().SetString(Key(SavedKeys::TASK_TIME_PREFIX, taskNum), std::to_string(now.ToBinary()));
    Prefs().SetFloat(Key(SavedKeys::TASK_LENGTH_PREFIX, taskNum), timeValue);
    // Written here too, because ShowTask would otherwise take the old value of 0 or less as a
    // finished wait.
    Prefs().SetFloat(Key(SavedKeys::TASK_TIME_LEFT_PREFIX, taskNum), timeValue);
    rr::Log::Error("SaveTask_" + std::to_string(taskNum) + ": " + now.ToString());
}

void CountDownTask::ShowTask() {
    if (TimeLeft(taskNum) <= 0.0f) {
        // A row that already holds a task is left alone, so the board is asked only while the row
        // is empty.
        const bool empty =
            DataTask::instance != nullptr && DataTask::instance->GetTask(taskNum) == TaskType::NONE;
        if (empty && TaskManager::instance != nullptr) {
            TaskManager::instance->InitTask();
        }
        return;
    }
    const rr::DateTime now = rr::WallClock::Current().Now();
    const std::string timeKey = Key(SavedKeys::TASK_TIME_PREFIX, taskNum);
    const std::optional<rr::DateTime> start = rr::DateTime::ParseBinaryText(Prefs().GetString(timeKey));
    // A stamp no clock wrote, or one in the future (the clock was set back),
    // leaves nothing fair to count from: the wait starts again now.
    if (!start || *start > now) {
        rr::Log::Warning("saved \"" + timeKey + "\" is not a past date stamp; the wait restarts now");
        Prefs().SetString(timeKey, std::to_string(now.ToBinary()));
    }
    // After a restart, start still holds the rejected stamp, so it is tested again and elapsed
    // counts as 0.
    const double elapsed = start && *start <= now ? (now - *start).TotalSeconds() : 0.0;
    const float left =
        Prefs().GetFloat(Key(SavedKeys::TASK_LENGTH_PREFIX, taskNum)) - static_cast<float>(elapsed);
    // With a length of 90 and a stamp 30 seconds old, 60 is saved. A result below 0 is saved as it
    // is and ends the wait on the next step.
    Prefs().SetFloat(Key(SavedKeys::TASK_TIME_LEFT_PREFIX, taskNum), left);
    DisplayTime(left);
}

void CountDownTask::DisplayTime(float t) {
    rr::Text* label = timerText.Get();
    if (label == nullptr) {
        return;
    }
    label->text = CountDownText(t);
}
