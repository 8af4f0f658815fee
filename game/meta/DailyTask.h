#pragma once

// One position of the daily tasks: the task's title, the points it is worth,
// its bar with "prog / require", the replace-by-ad button while it runs and
// the done look once it is completed. A completed position stays done until
// the next day.
//
// Positions are made from one template, so a position finds its parts by
// name under itself (Bind). Its progress animation runs on the board's
// object, which is never hidden: closing the dialog mid-count does not stop
// a completion half-way.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Routine.h"
#include "engine/timing/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DailyTaskType.h"
#include "game/services/ShowResult.h"

#include <array>
#include <string>

class DailyTask : public rr::ComponentOf<DailyTask> {
public:
    // What the progress label says once the task is done: at the moment of
    // completion, and when the board is opened again later that day.
    static constexpr const char* kCompleteText = "Complete";
    static constexpr const char* kCompletedText = "Completed";
    // A count starts after this pause and rises in this many steps.
    static constexpr float kAnimDelay = 0.2f;
    static constexpr int kAnimSteps = 100;

    rr::Ref<rr::Text> nameTxt;
    rr::Ref<rr::Text> txtReward;
    rr::Ref<rr::Text> txtProgress;
    int reward = 0;
    int require = 0;
    int prog = 0;
    int pos = 0;
    rr::Ref<rr::Slider> progress;
    rr::Ref<rr::Button> newTask;
    rr::Ref<rr::GameObject> background;
    rr::Ref<rr::GameObject> completed;
    // The durations of a count, in seconds: each count picks one, so the
    // positions fill at different speeds.
    std::array<float, 11> randomTimeScale{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
    DailyTaskType dailyTaskType = DailyTaskType::NONE;

    // Finds the parts under the position: nameTxt, txtReward, progress (with
    // txtProgress on it), newTask, background and completed; the replace
    // button asks for its ad.
    void Bind();

    void SetRequire(int value) { require = value; }
    int GetRequire() const { return require; }
    void SetName(const std::string& name);
    std::string GetName() const;
    // The points, shown.
    void SetReward(int value);
    int GetReward() const { return reward; }
    // 0 at once; anything else counts up to it and then checks completion.
    void SetProg(int value);
    int GetProg() const { return prog; }
    void SetTaskType(DailyTaskType type) { dailyTaskType = type; }
    DailyTaskType GetTaskType() const { return dailyTaskType; }
    // The bar at prog / require and its label.
    void SetSlider();
    // Done once prog reaches a requirement: the task's counts cleared, its
    // type kept as the position's last, its points added to the day bar, the
    // done look shown.
    void CheckComplete();
    // The done look (background, completed) when open; the replace button
    // when not.
    void OpenWait(bool isOpen);
    // The done look of a position done earlier today, under title.
    void ShowDone(const std::string& title);
    // The replace button: a rewarded ad, then another task here.
    void GetNewTask();
    float GetRandomTime() const;
    bool IsCounting() const { return static_cast<bool>(mAnim); }

private:
    rr::Routine AddProgress(int target);
    void ShowProgress(float shown);
    void OnNewTaskAd(ShowResult result);

    rr::RoutineHandle mAnim;
};
