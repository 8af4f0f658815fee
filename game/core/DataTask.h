#pragma once

// The saved state of the task board, the daily tasks and the task panel, and
// the one rule by which game events add progress: an event adds to the
// stored progress of one task type, and the sum never passes that type's
// stored requirement. A type that is not on offer has requirement 0, so its
// events leave its progress at 0 and nothing needs to know what is offered.
//
// Saved keys (32-bit ints, absent reads 0; TYPE is the type's name):
//   "TASK" + pos (0-2)            the board's type on that position; 0 empty
//   "REQUIREMENT" + TYPE, "PROGRESS" + TYPE          the board task of TYPE
//   "DAILYTASK" + pos (0-4)       the daily type there; 0 done for the day
//   "OLDTASK_" + pos              the daily type last completed there
//   "DAILYREQUIREMENT" + TYPE, "DAILYPROGRESS" + TYPE  the daily task of TYPE
//   "DAILYREQUIREMENT", "DAILYPROGRESS"  the day bar (50 written every start)
//   "CLAIMED_" + k (0-2)          1 once day-bar prize k is taken
//   "TASK_" + n, "PROG_" + n, "REQ_" + n  the task panel's slot n
//
// Lives in the level flow's room because the traffic counts its daily events
// here directly; the boards that show the tasks sit above it.

#include "engine/scene/SceneSingleton.h"
#include "game/core/DailyTaskType.h"
#include "game/core/TaskType.h"

class DataTask : public rr::SceneSingleton<DataTask> {
public:
    inline static DataTask* instance = nullptr;
    // Points the day bar needs, written on every start.
    static constexpr int kDayBarPoints = 50;
    // No requirement or progress is read back above this: far more than any
    // table asks, and far enough from the int limit that adding cannot wrap.
    static constexpr int kMaxRequirement = 1'000'000;

    // First frame: the day bar needs kDayBarPoints, whatever was stored.
    void Start() override;

    // The board. A type the game does not have reads as NONE (mended).
    TaskType GetTask(int pos) const;
    void SetTask(int pos, TaskType type);
    int GetRequirement(TaskType type) const;
    void SetRequirement(TaskType type, int value);
    int GetProgress(TaskType type) const;
    // Adds value to the type's progress, capped at its requirement; 0 resets.
    void SetProgress(TaskType type, int value);

    // The daily tasks, as the board.
    DailyTaskType GetDailyTask(int pos) const;
    void SetDailyTask(int pos, DailyTaskType type);
    DailyTaskType GetOldDailyTask(int pos) const;
    void SetOldDailyTask(int pos, DailyTaskType type);
    int GetDailyRequirement(DailyTaskType type) const;
    void SetDailyRequirement(DailyTaskType type, int value);
    int GetDailyProgress(DailyTaskType type) const;
    // Adds, capped at the type's daily requirement; 0 resets.
    void SetDailyProgress(DailyTaskType type, int value);

    // The day bar.
    int GetDailyRequirement() const;
    void SetDailyRequirement(int value);
    int GetDailyProgress() const;
    // Adds points, capped at the bar's requirement; 0 resets.
    void SetDailyProgress(int value);
    int GetClaimDaily(int k) const;
    void SetClaimDaily(int k, int value);

    // The task panel's slots: plain values, no adding rule.
    TaskType getCurrentTask(int n) const;
    void SetCurrentTask(int n, TaskType type);
    int getCurrentProg(int n) const;
    void SetCurrentProg(int n, int progress);
    int GetCurrentRequire(int n) const;
    void SetCurrentRequire(int n, int requirement);
};
