#pragma once

// One task of the task panel, the second and simpler task display: a
// component on a panel slot, of a class per task type that carries its own
// requirement range and reward rate (no table). The slot's state is saved
// under "TASK_" + n, "PROG_" + n and "REQ_" + n; a completed task pays,
// starts the slot's wait (the board's CountDownTask and its keys) and
// removes itself from the slot.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/TaskType.h"

#include <string>

class Task1 : public rr::ComponentOf<Task1> {
public:
    // Titles by type.
    static constexpr const char* kTitles[kTaskTypeCount] = {"None",           "Cars Bump",      "Free Cars",
                                                            "Bump Obstacles", "Complete Level", "Earn Coins"};

    int reward = 0;
    int requirement = 0;
    int progress = 0;
    rr::Ref<rr::Slider> progBar;
    rr::Ref<rr::Text> title;
    rr::Ref<rr::Text> txtReward;
    rr::Ref<rr::Text> txtProg;

    // Finds Progress, Icon/Title, Reward/TxtCoin and Progress/TxtProgress
    // under its slot, then shows itself.
    void Awake() override;

    // The type, when it is one of the game's (0 to 5).
    void SetTask(int type);
    TaskType GetTask() const { return _taskType; }
    // Bar, title, reward and progress shown; then completes when due.
    void InitText();
    void SetName();
    // One event: progress + 1, up to the requirement, saved.
    virtual void AddProg();
    bool CheckComplete() const;
    void CompleteTask();
    void SaveToData() const;
    // Picks up the saved slot of this class's type, or draws a new
    // requirement and saves it.
    void Init();

    // What a task class counts and pays.
    struct Rule {
        TaskType type = TaskType::NONE;
        int min = 0; // the requirement's range, both ends included
        int max = 0;
        int coef = 0; // coins per unit of requirement
    };
    virtual Rule GetRule() const { return {}; }

protected:
    TaskType _taskType = TaskType::NONE;
};
