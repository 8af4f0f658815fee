/*
 * Builds the board's rows once and then settles each from the store, in the order of running task,
 * unfinished wait, new draw. The counting hooks write to DataTask alone and leave the rows
 * untouched until the next InitTask. That refresh can be repeated freely, and a row also calls it
 * itself after completing a task.
 */
#include "game/meta/TaskManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/DataTask.h"

#include <string>

namespace {

void Count(TaskType type, int amount) {
    // The amount is added to the stored count, so hooks pass what one event is worth, not a total.
    if (DataTask::instance != nullptr) {
        DataTask::instance->SetProgress(type, amount);
    }
}

bool HeldByAnyRow(const DataTask& data, int type) {
    for (int pos = 0; pos < TaskManager::MAX_TASK; ++pos) {
        if (static_cast<int>(data.GetTask(pos)) == type) {
            return true;
        }
    }
    return false;
}

} // namespace

void TaskManager::Awake() {
    board = this;
}

void TaskManager::Start() {
    CreateTask();
    InitTask();
}

void TaskManager::CreateTask() {
    rr::GameObject* parent = ItemParents.Get();
    if (parent == nullptr || !itemTask.IsValid()) {
        return;
    }
    for (int i = 0; i < MAX_TASK; ++i) {
        rr::GameObject& row = GetGameObject().GetScene().Instantiate(itemTask, &parent->GetTransform());
        row.SetName("Task" + std::to_string(i));
        row.SetActive(true);
        TaskItem* item = row.GetComponent<TaskItem>();
        item->Bind();
        item->pos = i;
        if (CountDownTask* timer = item->countDown.Get()) {
            // Ties the timer to the same number InitTask passes to TimeLeft. Row 1, for example,
            // waits 1800 seconds.
            timer->taskNum = i;
            timer->timeValue = kWaits[static_cast<std::size_t>(i)];
        }
        mItems.emplace_back(item);
    }
}

void TaskManager::InitTask() {
    if (DataTask::instance == nullptr) {
        return;
    }
    for (const rr::Ref<TaskItem>& ref : mItems) {
        TaskItem* item = ref.Get();
        if (item == nullptr) {
            continue;
        }
        const TaskType type = DataTask::instance->GetTask(item->pos);
        // When ShowRunning rejects the stored task it has emptied the row, which then falls
        // through to the wait check and the draw in this same pass.
        if (type != TaskType::NONE && ShowRunning(*item, type)) {
            continue;
        }
        if (CountDownTask::TimeLeft(item->pos) > 0.0f) {
            item->OpenWait(true);
            continue;
        }
        DrawTask(*item);
    }
}

bool TaskManager::ShowRunning(TaskItem& item, TaskType type) {
    DataTask& data = *DataTask::instance;
    const int require = data.GetRequirement(type);
    // A task the table no longer holds, or one without a requirement, could
    // never complete: the row is emptied and draws again.
    if (static_cast<int>(type) >= datas.Count() || require <= 0) {
        rr::Log::Warning("TaskManager: row " + std::to_string(item.pos) + " held " +
                         std::string(TaskTypeName(type)) + " with no task to show; it draws a new one");
        data.SetTask(item.pos, TaskType::NONE);
        return false;
    }
    ShowTask(item, datas.GetItem(static_cast<int>(type)), require);
    item.AddProgress(data.GetProgress(type));
    // Paints the new requirement at once, as a climb pauses before its first step.
    item.SetSlider();
    return true;
}

void TaskManager::DrawTask(TaskItem& item) {
    DataTask& data = *DataTask::instance;
    // The draw starts at 1 because index 0 stands for NONE. This row is empty here, so at most two
    // types are taken, and the loop ends as long as the table has three or more entries past index
    // 0.
    int index = rr::Random::Range(1, datas.Count());
    while (HeldByAnyRow(data, index)) {
        index = rr::Random::Range(1, datas.Count());
    }
    const ScriptableTaskData& entry = datas.GetItem(index);
    data.SetTask(item.pos, entry.TaskType);
    // The upper bound is exclusive, so 10 to 20 becomes Range(10, 21).
    const int require = rr::Random::Range(entry.MinRequirement, entry.MaxRequirement + 1);
    data.SetRequirement(entry.TaskType, require);
    ShowTask(item, entry, require);
    // Set directly, as a new task starts at zero and has nothing to climb.
    item.prog = 0;
    item.SetSlider();
    item.OpenWait(false);
}

void TaskManager::ShowTask(TaskItem& item, const ScriptableTaskData& data, int require) {
    item.SetTaskType(data.TaskType);
    item.SetName(data.Name);
    item.SetRequire(require);
    // Worked out from the stored requirement at each refresh: 20 at a Coef of 3 shows and pays 60.
    item.SetReward(require * data.Coef);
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

// Counts the size of the payment, not the event: 50 coins add 50.
void TaskManager::SetProgressCoinTask(int coin) {
    // A payment of nothing must not reset the count (0 means reset).
    if (coin > 0) {
        Count(TaskType::COINS, coin);
    }
}
