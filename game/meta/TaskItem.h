#pragma once

// One row of the task board: the task's title, its reward, a bar and a label
// of its progress, and either the skip button (a running task) or the wait
// panel with the get-now button (a row waiting for its next task). The bar
// climbs to the stored progress in a short animation under the input block;
// a task whose progress reaches its requirement pays its reward on its own,
// with the coin fly-in from its row, and the row starts its wait.
//
// Rows are made from one template, so a row finds its parts by name under
// itself (Bind) instead of copying references out of the template.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/TaskType.h"
#include "game/meta/CountDownTask.h"

#include <string>

class TaskItem : public rr::ComponentOf<TaskItem, rr::Behaviour> {
public:
    // The animation: a pause, then a hundred steps of kStepSeconds within a
    // budget of kBudgetSeconds.
    static constexpr float kStartDelay = 0.2f;
    static constexpr float kStepSeconds = 0.015f;
    static constexpr float kBudgetSeconds = 1.5f;
    static constexpr int kSteps = 100;
    static constexpr const char* kAdPlacement = "BuyCar";

    rr::Ref<rr::Text> nameTxt;
    rr::Ref<rr::Text> txtReward;
    rr::Ref<rr::Text> txtProgress;
    rr::Ref<rr::Slider> progress;
    rr::Ref<CountDownTask> countDown;
    rr::Ref<rr::Button> skip;
    rr::Ref<rr::Button> getNow;
    int reward = 0;
    int require = 0;
    int prog = 0; // the value shown, which lags the stored one while it climbs
    int pos = 0;
    TaskType taskType = TaskType::NONE;

    // Finds the parts under the row (Title, Reward/Text, Progress,
    // Progress/Text, Wait, Wait/Timer, btnSkip, btnGetNow) and wires the two
    // ad buttons to SkipTask and GetTaskNow.
    void Bind();
    // A hidden row's climb has stopped: skip is usable again.
    void OnDisable() override;

    void SetRequire(int value) { require = value; }
    int GetRequire() const { return require; }
    void SetName(const std::string& name);
    std::string GetName() const;
    // Also shows it.
    void SetReward(int value);
    int GetReward() const { return reward; }
    // Climbs the shown value to value.
    void SetProg(int value) { AddProgress(value); }
    int GetProg() const { return prog; }
    void SetTaskType(TaskType type) { taskType = type; }
    TaskType GetTaskType() const { return taskType; }
    // The bar at prog / require and the label "prog / require".
    void SetSlider();
    // Climbs from the shown value to target (a lower target is shown at
    // once), then checks for completion. Only on a shown row; a hidden one
    // shows target at once.
    void AddProgress(int target);
    // Pays and clears a task whose progress has reached its requirement and
    // starts the row's wait.
    void CheckComplete();
    // The wait panel and get-now (isOpen), or the skip button.
    void OpenWait(bool isOpen);
    // The rewarded ad that completes the running task.
    void SkipTask();
    // The rewarded ad that ends the row's wait.
    void GetTaskNow();

    bool IsAnimating() const { return static_cast<bool>(mProgressIE); }

private:
    rr::Routine AddProgressRoutine(int target);
    // The rewarded ad of both buttons: the overlay while it loads, then
    // onFinished for a watched ad, the failure dialog for none, nothing for
    // a skipped one.
    void WatchAd(void (*onFinished)(TaskItem&));

    rr::RoutineHandle mProgressIE;
    int mTarget = 0;
};
