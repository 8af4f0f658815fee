#include "game/meta/TaskManager.h"

#include "game/core/DataTask.h"

namespace {

void Count(TaskType type, int amount) {
    if (DataTask::instance != nullptr) {
        DataTask::instance->SetProgress(type, amount);
    }
}

} // namespace

void TaskManager::Awake() {
    board = this;
}

void TaskManager::SetProgressCarBump() {
    Count(TaskType::CARS_BUMP, 1);
}

void TaskManager::SetProgressFreeCar() {
    Count(TaskType::FREE_CARS, 1);
}

void TaskManager::SetProgressObstacleTask() {
    Count(TaskType::OBS_BUMP, 1);
}

void TaskManager::SetProgressLevelTask() {
    Count(TaskType::LEVEL, 1);
}

void TaskManager::SetProgressCoinTask(int coin) {
    // A payment of nothing must not reset the count (0 means reset).
    if (coin > 0) {
        Count(TaskType::COINS, coin);
    }
}
