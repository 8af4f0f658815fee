#pragma once

// The daily tasks: five positions a day worth 5, 5, 10, 15 and 15 points,
// each a task drawn from the daily table whose requirement grows with its
// points, and the day bar that adds the points of completed tasks up to 50.
// The bar has three prizes, taken each by its own button: 300 coins at 15
// points, 600 coins at 30 and a ticket at 50. At the first opening after
// local midnight every position and the bar start over (CountDownDailyTask).
// A rewarded ad replaces a running task by another.
//
// Game events count through the hooks below, whether the board is shown or
// not; the board shows the counts and completes tasks when it is opened.
// Lives on the canvas object (never hidden) and runs the positions' counts
// there, so no count is cut short by closing the dialog.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/CountDownDailyTask.h"
#include "game/meta/DailyTask.h"
#include "game/meta/ScriptableDailyTaskDatas.h"

#include <array>
#include <vector>

class DailyTaskManager : public rr::SceneSingleton<DailyTaskManager, rr::Behaviour> {
public:
    inline static DailyTaskManager* instance = nullptr;
    inline static constexpr int MAX_TASK = 5;
    // The day bar's prizes: the points that open each and what it pays.
    static constexpr int kPrize15 = 15;
    static constexpr int kPrize30 = 30;
    static constexpr int kPrize50 = 50;
    static constexpr int kPrize15Coins = 300;
    static constexpr int kPrize30Coins = 600;
    static constexpr int kPrize50Tickets = 1;
    // A count of the day bar to T points lasts at most kBarSeconds / T.
    static constexpr float kBarSeconds = 5.0f;
    static constexpr int kBarSteps = 100;

    rr::Template itemTask;
    rr::Ref<rr::GameObject> ItemParents;
    ScriptableDailyTaskDatas datas;
    int require = 50;
    int prog = 0;
    rr::Ref<rr::Slider> progBar;
    // "prog / require" on the day bar.
    rr::Ref<rr::Text> txtProg;
    rr::Ref<rr::Button> btnPrize15;
    rr::Ref<rr::Button> btnPrize30;
    rr::Ref<rr::Button> btnPrize50;
    rr::Ref<rr::GameObject> claim15;
    rr::Ref<rr::GameObject> claim30;
    rr::Ref<rr::GameObject> claim50;
    // The points of positions 0 to 4; a task's requirement is its base
    // value times its points / 5.
    std::array<int, MAX_TASK> prizes{5, 5, 10, 15, 15};
    rr::Ref<CountDownDailyTask> countDown;
    // 1 while no day-bar count runs; a count waits for the one before it.
    int S = 0;

    // The prize buttons, the day bar's points, the positions.
    void Start() override;

    // Makes MAX_TASK positions from itemTask under ItemParents.
    void CreateTask();
    // Shows the day bar, the prizes and every position from the saved
    // state; on a new day (the period over) draws five new tasks first.
    void InitTask();
    // Draws a task for item at position: a type on no position now (its own
    // included), fresh progress, a requirement for its points.
    void InitNewTask(DailyTask& item, int position);
    // The day's reset: every position empty and its counts cleared, the day
    // bar at 0.
    void RefreshAllTasks();
    // The prizes not taken again.
    void RefreshPrize();
    // The taken marks from the saved claims, then the buttons.
    void InitPrize();
    // A prize button can be pressed once its points are on the bar and it has
    // not been taken.
    void CheckComplete();
    // The day bar at prog / require and its label.
    void SetSlider();
    void SetProg(int value) { prog = value; }
    int GetProg() const { return prog; }
    void SetRequire(int value) { require = value; }
    int GetRequire() const { return require; }
    // The points of position i; 0 outside 0-4.
    int GetReward(int i) const;
    // Counts the day bar up to target points, after any count running.
    void AddProgress(int target);
    void GetPrize15();
    void GetPrize30();
    void GetPrize50();

    // The counted events: one each, to the daily task of that type if the
    // day offers one.
    static void SetProgressCarBump();
    static void SetProgressFreeLongCar();
    static void SetProgressHitPeople();
    static void SetProgressObstacleTask();
    static void SetProgressLevelTask();
    // The coins of a payment, to the coin task.
    static void SetProgressCoinTask(int coin);

    const std::vector<rr::Ref<DailyTask>>& Tasks() const { return mTasks; }
    bool IsCounting() const { return mLiveCounts > 0; }

private:
    rr::Routine CountBar(int target);
    void ShowBar(float shown);
    void ResetBar();
    // Prize k taken: saved, and its mark shown.
    void MarkTaken(int k);

    std::vector<rr::Ref<DailyTask>> mTasks;
    // The day bar's counts, running or waiting for the one before.
    std::vector<rr::RoutineHandle> mBarCounts;
    int mLiveCounts = 0;
};
