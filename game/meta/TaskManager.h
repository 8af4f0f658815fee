#pragma once

// The task board: three tasks at a time, each drawn from the task table with
// a type, a requirement and a coin reward; no two rows offer the same type.
// Game events add progress to the store (DataTask) through the hooks below,
// whether the board shows or not; the rows show it when the board is
// refreshed, which the win screen does each time it opens. A completed task
// pays on its own and its row waits 15, 30 or 60 minutes (rows 0, 1, 2)
// before the next task is drawn.
//
// Lives on an object that is active from the scene's start (the hooks must
// count from the first level on), its rows under ItemParents on the win
// screen.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "game/core/TaskCounters.h"
#include "game/meta/ScriptableTaskDatas.h"
#include "game/meta/TaskItem.h"
#include "game/meta/TaskScreens.h"

#include <array>
#include <vector>

class TaskManager : public rr::SceneSingleton<TaskManager, TaskCounters> {
public:
    inline static TaskManager* instance = nullptr;
    inline static constexpr int MAX_TASK = 3;
    // The wait of each row after a completed task, in seconds.
    static constexpr std::array<float, MAX_TASK> kWaits{900.0f, 1800.0f, 3600.0f};

    rr::Template itemTask; // the row template, holding a TaskItem and a CountDownTask
    rr::Ref<rr::GameObject> ItemParents;
    ScriptableTaskDatas datas;
    rr::Ref<TaskScreens> screens;

    // Becomes the board the level flow and the traffic count to.
    void Awake() override;
    // The rows, then their first refresh.
    void Start() override;

    // MAX_TASK rows from itemTask under ItemParents, with their positions
    // and waits.
    void CreateTask();
    // Every row from the store: a running task shows its progress (climbing
    // on a shown row), a waiting row its wait, an empty row draws a new task
    // of a type no other row holds.
    void InitTask();

    // One each, to the task of that type if the board offers one.
    void SetProgressCarBump() override;
    void SetProgressFreeCar() override;
    void SetProgressObstacleTask() override;
    void SetProgressLevelTask() override;
    // The coins of a payment, to the coin task.
    void SetProgressCoinTask(int coin) override;

    const std::vector<rr::Ref<TaskItem>>& Items() const { return mItems; }

private:
    // The row's running task from the store; false when the stored task is
    // not one the table can show (the row is then emptied).
    bool ShowRunning(TaskItem& item, TaskType type);
    void DrawTask(TaskItem& item);
    void ShowTask(TaskItem& item, const ScriptableTaskData& data, int require);

    std::vector<rr::Ref<TaskItem>> mItems;
};
