/*
 * Puts a task component on each free panel slot and passes game events to those components.
 * InitTask restores a saved task, shows a wait that is still running, or draws a new type; SetTask
 * attaches or reuses the component and prepares it. Progress is counted on the live component,
 * which saves itself, so an event reaches only slots that carry a task.
 */
#include "game/meta/TaskManager1.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataTask.h"
#include "game/meta/CarsBump.h"
#include "game/meta/CollectCoins.h"
#include "game/meta/CompleteLevels.h"
#include "game/meta/CountDownTask.h"
#include "game/meta/FreeCars.h"
#include "game/meta/ObstaclesBump.h"

namespace {

bool HeldByAnySlot(const DataTask& data, int type) {
    for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
        if (static_cast<int>(data.getCurrentTask(n)) == type) {
            return true;
        }
    }
    return false;
}

// The class decides the requirement range and pay, so the type is turned into a class here. COINS
// shares the final return, which also gives the compiler a value for every path.
Task1& AddTaskOf(rr::GameObject& slot, TaskType type) {
    switch (type) {
    case TaskType::CARS_BUMP:
        return slot.AddComponent<CarsBump>();
    case TaskType::FREE_CARS:
        return slot.AddComponent<FreeCars>();
    case TaskType::OBS_BUMP:
        return slot.AddComponent<ObstaclesBump>();
    case TaskType::LEVEL:
        return slot.AddComponent<CompleteLevels>();
    case TaskType::COINS:
    case TaskType::NONE:
        break;
    }
    return slot.AddComponent<CollectCoins>();
}

} // namespace

void TaskManager1::InitTask() {
    if (DataTask::instance == nullptr) {
        return;
    }
    DataTask& data = *DataTask::instance;
    for (int i = 0; i < MAX_TASK; ++i) {
        rr::GameObject* slot = taskList[static_cast<std::size_t>(i)].Get();
        if (slot == nullptr) {
            continue;
        }
        CountDownTask* timer = slot->GetComponent<CountDownTask>();
        rr::GameObject* wait = timer != nullptr ? timer->wait.Get() : nullptr;
        const TaskType saved = data.getCurrentTask(i);
        // A saved task goes before any wait. If it is already full, the InitText call inside
        // SetTask pays it.
        if (saved != TaskType::NONE) {
            SetTask(*slot, static_cast<int>(saved));
            continue;
        }
        if (CountDownTask::TimeLeft(i) > 0.0f) {
            if (wait != nullptr) {
                wait->SetActive(true);
            }
            continue;
        }
        if (wait != nullptr) {
            wait->SetActive(false);
        }
        // Starts at 1 to leave out NONE. The loop relies on at least one type being held by no
        // slot.
        int type = rr::Random::Range(1, kTaskTypeCount);
        while (HeldByAnySlot(data, type)) {
            type = rr::Random::Range(1, kTaskTypeCount);
        }
        // The task draws its requirement before the slot names its type, so
        // it saves that requirement again once the slot does.
        Task1* task = SetTask(*slot, type);
        data.SetCurrentTask(i, static_cast<TaskType>(type));
        if (task != nullptr) {
            task->SaveToData();
        }
    }
}

Task1* TaskManager1::SetTask(rr::GameObject& slot, int idTask) {
    // Refuses NONE as well as numbers past the last type, so callers must expect null.
    if (idTask < 1 || idTask >= kTaskTypeCount) {
        return nullptr;
    }
    Task1* task = slot.GetComponent<Task1>();
    if (task == nullptr) {
        task = &AddTaskOf(slot, static_cast<TaskType>(idTask));
    }
    // The numbers have to be in place before the type is set and InitText runs: a named task still
    // at 0 of 0 would count as complete.
    task->Init();
    task->SetTask(idTask);
    task->InitText();
    return task;
}

void TaskManager1::AddProgress(TaskType type, int coin) {
    for (const rr::Ref<rr::GameObject>& ref : taskList) {
        rr::GameObject* slot = ref.Get();
        Task1* task = slot != nullptr ? slot->GetComponent<Task1>() : nullptr;
        // A completed task has already set itself to NONE, so coins from its own payout cannot
        // count toward it.
        if (task == nullptr || task->GetRule().type != type || task->GetTask() == TaskType::NONE) {
            continue;
        }
        if (auto* coins = dynamic_cast<CollectCoins*>(task)) {
            // AddProg takes no argument, so the amount has to be handed over first.
            coins->setCoin(coin);
        }
        task->AddProg();
        // This may complete the task and destroy the component, so nothing uses task after it.
        task->InitText();
    }
}
