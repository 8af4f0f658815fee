/*
 * Keeps the task state in the shared preferences and holds no copy in memory, so a getter reads
 * storage again on every call. The key helpers join a prefix to a position, a slot or a type name.
 * Setters store what they are given, and counts and types are bounded on reading, by ReadCount and
 * ReadType. Progress of board tasks, daily tasks and the day bar goes through AddCapped, which
 * takes the cap from storage, so a requirement has to be written before progress is added against
 * it.
 */
#include "game/core/DataTask.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/SavedInt.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

rr::Preferences& Prefs() {
    return rr::Preferences::Shared();
}

std::string Key(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

std::string Key(std::string_view prefix, std::string_view name) {
    return std::string(prefix).append(name);
}

// A count read back within 0 to the ceiling: a damaged negative or huge value
// can neither show nor overflow a sum.
int ReadCount(const std::string& key) {
    return SavedInt{key, 0, 0, DataTask::kMaxRequirement}.Read();
}

// A saved type the game does not have reads as 0: no task there.
int ReadType(const std::string& key, int count) {
    // The highest valid type is count - 1. Mending to the default matters here: with 10 types a
    // saved 12 becomes 0, where clamping would give 9, a real task that was not assigned.
    return SavedInt{key, 0, 0, count - 1, SavedInt::Mend::ToDefault}.Read();
}

// The adding rule shared by every counter: 0 resets, anything else adds and
// stops at the cap.
void AddCapped(const std::string& progressKey, const std::string& requirementKey, int value) {
    if (value == 0) {
        Prefs().SetInt(progressKey, 0);
        return;
    }
    // Widening the first operand makes the addition 64-bit. The value may be as large as an int
    // holds, and a progress of 1,000,000 on top of that would overflow 32 bits.
    const std::int64_t sum = std::int64_t{ReadCount(progressKey)} + value;
    const int cap = ReadCount(requirementKey);
    // With progress 8 and requirement 10, adding 1 stores 9 and adding 5 stores 10. If the
    // requirement has since dropped to 5, the next add pulls the 8 down to 5.
    Prefs().SetInt(progressKey, sum < cap ? static_cast<int>(sum) : cap);
}

std::string BoardKey(std::string_view prefix, TaskType type) {
    return Key(prefix, TaskTypeName(type));
}

std::string DailyKey(std::string_view prefix, DailyTaskType type) {
    return Key(prefix, DailyTaskTypeName(type));
}

} // namespace

// Writes the bar's requirement only; the points already earned and the claimed prizes stay as
// stored.
void DataTask::Start() {
    SetDailyRequirement(kDayBarPoints);
}

TaskType DataTask::GetTask(int pos) const {
    return static_cast<TaskType>(ReadType(Key(SavedKeys::TASK_PREFIX, pos), kTaskTypeCount));
}

void DataTask::SetTask(int pos, TaskType type) {
    Prefs().SetInt(Key(SavedKeys::TASK_PREFIX, pos), static_cast<int>(type));
}

int DataTask::GetRequirement(TaskType type) const {
    return ReadCount(BoardKey(SavedKeys::REQUIREMENT, type));
}

// Leaves the stored progress alone, so a new task of the same type starts from the old count
// unless SetProgress(type, 0) is called as well.
void DataTask::SetRequirement(TaskType type, int value) {
    Prefs().SetInt(BoardKey(SavedKeys::REQUIREMENT, type), value);
}

int DataTask::GetProgress(TaskType type) const {
    return ReadCount(BoardKey(SavedKeys::PROGRESS, type));
}

// The value is an amount to add, not a new total. While the requirement is still 0, an event of 1
// stores 0 and is lost.
void DataTask::SetProgress(TaskType type, int value) {
    AddCapped(BoardKey(SavedKeys::PROGRESS, type), BoardKey(SavedKeys::REQUIREMENT, type), value);
}

DailyTaskType DataTask::GetDailyTask(int pos) const {
    return static_cast<DailyTaskType>(ReadType(Key(SavedKeys::DAILYTASK_PREFIX, pos), kDailyTaskTypeCount));
}

void DataTask::SetDailyTask(int pos, DailyTaskType type) {
    Prefs().SetInt(Key(SavedKeys::DAILYTASK_PREFIX, pos), static_cast<int>(type));
}

DailyTaskType DataTask::GetOldDailyTask(int pos) const {
    return static_cast<DailyTaskType>(ReadType(Key(SavedKeys::OLDTASK_PREFIX, pos), kDailyTaskTypeCount));
}

void DataTask::SetOldDailyTask(int pos, DailyTaskType type) {
    Prefs().SetInt(Key(SavedKeys::OLDTASK_PREFIX, pos), static_cast<int>(type));
}

int DataTask::GetDailyRequirement(DailyTaskType type) const {
    return ReadCount(DailyKey(SavedKeys::DAILYREQUIREMENT, type));
}

void DataTask::SetDailyRequirement(DailyTaskType type, int value) {
    Prefs().SetInt(DailyKey(SavedKeys::DAILYREQUIREMENT, type), value);
}

int DataTask::GetDailyProgress(DailyTaskType type) const {
    return ReadCount(DailyKey(SavedKeys::DAILYPROGRESS, type));
}

void DataTask::SetDailyProgress(DailyTaskType type, int value) {
    AddCapped(DailyKey(SavedKeys::DAILYPROGRESS, type), DailyKey(SavedKeys::DAILYREQUIREMENT, type), value);
}

// The day bar uses the bare prefix as its whole key, which keeps it apart from the daily types,
// whose names are appended to that same prefix.
int DataTask::GetDailyRequirement() const {
    return ReadCount(std::string(SavedKeys::DAILYREQUIREMENT));
}

void DataTask::SetDailyRequirement(int value) {
    Prefs().SetInt(SavedKeys::DAILYREQUIREMENT, value);
}

int DataTask::GetDailyProgress() const {
    return ReadCount(std::string(SavedKeys::DAILYPROGRESS));
}

void DataTask::SetDailyProgress(int value) {
    AddCapped(std::string(SavedKeys::DAILYPROGRESS), std::string(SavedKeys::DAILYREQUIREMENT), value);
}

int DataTask::GetClaimDaily(int k) const {
    return Prefs().GetInt(Key(SavedKeys::CLAIMED_PREFIX, k));
}

void DataTask::SetClaimDaily(int k, int value) {
    Prefs().SetInt(Key(SavedKeys::CLAIMED_PREFIX, k), value);
}

TaskType DataTask::getCurrentTask(int n) const {
    return static_cast<TaskType>(ReadType(Key(SavedKeys::PANEL_TASK_PREFIX, n), kTaskTypeCount));
}

void DataTask::SetCurrentTask(int n, TaskType type) {
    Prefs().SetInt(Key(SavedKeys::PANEL_TASK_PREFIX, n), static_cast<int>(type));
}

int DataTask::getCurrentProg(int n) const {
    return ReadCount(Key(SavedKeys::PANEL_PROG_PREFIX, n));
}

void DataTask::SetCurrentProg(int n, int progress) {
    Prefs().SetInt(Key(SavedKeys::PANEL_PROG_PREFIX, n), progress);
}

int DataTask::GetCurrentRequire(int n) const {
    return ReadCount(Key(SavedKeys::PANEL_REQ_PREFIX, n));
}

void DataTask::SetCurrentRequire(int n, int requirement) {
    Prefs().SetInt(Key(SavedKeys::PANEL_REQ_PREFIX, n), requirement);
}
