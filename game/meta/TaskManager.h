#pragma once

// The task board: three tasks at a time, each drawn from the task table with
// a type, a requirement and a coin reward. Game events add progress to the
// store (DataTask) through the hooks below, whoever shows the board.

#include "engine/scene/SceneSingleton.h"
#include "game/core/TaskCounters.h"
#include "game/meta/ScriptableTaskDatas.h"

class TaskManager : public rr::SceneSingleton<TaskManager, TaskCounters> {
public:
    inline static TaskManager* instance = nullptr;
    inline static constexpr int MAX_TASK = 3;

    ScriptableTaskDatas datas;

    // Becomes the board the level flow and the traffic count to.
    void Awake() override;

    // One each, to the task of that type if the board offers one.
    void SetProgressCarBump() override;
    void SetProgressFreeCar() override;
    void SetProgressObstacleTask() override;
    void SetProgressLevelTask() override;
    // The coins of a payment, to the coin task.
    void SetProgressCoinTask(int coin) override;
};
