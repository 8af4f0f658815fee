#pragma once

// The task panel: three slots, each holding at most one task component, of
// three different types. Nothing in the game's own flow opens or feeds it:
// the scene keeps it as a debug screen, which the automation command
// `taskpanel` opens (refreshing it) and feeds. It shares the board's wait
// keys ("TaskTimeLeft_" + n), so a completed panel task restarts the wait
// of the board row of the same index; fed by the game's events it would
// hold the board's rows back, which is why it is not.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "game/core/TaskType.h"
#include "game/meta/TaskScreens.h"

#include <array>

class Task1;

class TaskManager1 : public rr::SceneSingleton<TaskManager1> {
public:
    inline static TaskManager1* instance = nullptr;
    inline static constexpr int MAX_TASK = 3;

    std::array<rr::Ref<rr::GameObject>, MAX_TASK> taskList;
    rr::Ref<TaskScreens> screens;

    // Every slot from the store: its saved task, its wait, or a new task of
    // a type no slot holds.
    void InitTask();
    // One event of type (coin: the coins of a payment, for COINS) to every
    // slot holding a task of that type.
    void AddProgress(TaskType type, int coin);
    // A task of idTask (1 to 5) on slot: the slot's task component (added
    // when it has none) picks up its saved state or draws anew.
    // Answers the slot's task, none for another idTask.
    Task1* SetTask(rr::GameObject& slot, int idTask);
};
