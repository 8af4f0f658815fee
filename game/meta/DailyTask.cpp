/*
 * Runs one task position: its labels and bar, the animated count and the completion that follows.
 * SetProg starts AddProgress on the board's object, and that count ends in CheckComplete, which
 * clears the task in the store and hands its points to the day bar. The replace button goes
 * through a rewarded ad to the board's InitNewTask, which refills this same position.
 */
#include "game/meta/DailyTask.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "game/core/DataTask.h"
#include "game/core/GameManager.h"
#include "game/meta/CardParts.h"
#include "game/meta/DailyTaskManager.h"
#include "game/meta/RewardedAdResult.h"
#include "game/services/MaxAdsClient.h"

#include <algorithm>

using CardParts::ObjectAt;
using CardParts::PartAt;
using CardParts::SetText;
using CardParts::Show;

void DailyTask::Bind() {
    const rr::Transform& position = GetTransform();
    nameTxt = PartAt<rr::Text>(position, "nameTxt");
    txtReward = PartAt<rr::Text>(position, "Reward/txtReward");
    progress = PartAt<rr::Slider>(position, "progress");
    txtProgress = PartAt<rr::Text>(position, "progress/txtProgress");
    newTask = PartAt<rr::Button>(position, "newTask");
    background = ObjectAt(position, "background");
    completed = ObjectAt(position, "completed");
    if (rr::Button* button = newTask.Get()) {
        button->onClick.AddListener([this] { GetNewTask(); });
    }
}

void DailyTask::SetName(const std::string& name) {
    SetText(nameTxt, name);
}

std::string DailyTask::GetName() const {
    return nameTxt ? nameTxt->text : std::string();
}

void DailyTask::SetReward(int value) {
    reward = value;
    SetText(txtReward, std::to_string(value));
}

void DailyTask::SetProg(int value) {
    DailyTaskManager* board = DailyTaskManager::instance;
    if (board != nullptr) {
        // A count still running is stopped first, or two of them would write to the same bar and
        // the older could set prog last.
        board->StopCoroutine(mAnim);
    }
    mAnim = {};
    // Without a board there is no object to run the count on, so the value is set at once and
    // completion is not checked.
    if (value == 0 || board == nullptr) {
        prog = value;
        SetSlider();
        return;
    }
    mAnim = board->StartCoroutine(AddProgress(value));
}

void DailyTask::SetSlider() {
    ShowProgress(static_cast<float>(prog));
}

void DailyTask::ShowProgress(float shown) {
    if (rr::Slider* bar = progress.Get()) {
        // A position without a task has require 0; its bar is shown empty instead of dividing by
        // zero.
        bar->SetValueWithoutNotify(require > 0 ? shown / static_cast<float>(require) : 0.0f);
    }
    SetText(txtProgress, std::to_string(static_cast<int>(shown)) + " / " + std::to_string(require));
}

rr::Routine DailyTask::AddProgress(int target) {
    co_await rr::WaitForSeconds(kAnimDelay);
    const float duration = GetRandomTime();
    // From 0 to 20 the step is 0.2, and a duration of 1.5 s waits 0.015 s between steps. Only the
    // shown number moves in the loop; prog keeps its old value until the end.
    const float step = static_cast<float>(target - prog) / static_cast<float>(kAnimSteps);
    float shown = static_cast<float>(prog);
    // The steps stop when the duration is spent, frames being longer than a
    // step; the count then lands on its target.
    const double end = rr::Time::Now() + duration;
    for (int i = 0; i < kAnimSteps && rr::Time::Now() < end; ++i) {
        shown += step;
        ShowProgress(shown);
        co_await rr::WaitForSeconds(duration / static_cast<float>(kAnimSteps));
    }
    prog = target;
    SetSlider();
    mAnim = {};
    CheckComplete();
}

void DailyTask::CheckComplete() {
    DataTask* store = DataTask::instance;
    // The test on require keeps an empty position, where prog and require are both 0, from
    // counting as complete.
    if (prog < require || require <= 0 || store == nullptr) {
        return;
    }
    // The typed counts are cleared while dailyTaskType still names the finished task; it becomes
    // NONE a few lines below.
    store->SetDailyProgress(dailyTaskType, 0);
    store->SetDailyRequirement(dailyTaskType, 0);
    // InitTask reads this type later to find the title of a position that is already done.
    store->SetOldDailyTask(pos, dailyTaskType);
    require = 0;
    dailyTaskType = DailyTaskType::NONE;
    // The form without a type works on the day bar's points, not on a task's count.
    store->SetDailyProgress(reward);
    if (DailyTaskManager* board = DailyTaskManager::instance) {
        const int points = store->GetDailyProgress();
        if (points != 0) {
            board->AddProgress(points);
        } else {
            board->SetSlider();
        }
    }
    store->SetDailyTask(pos, DailyTaskType::NONE);
    OpenWait(true);
    prog = 0;
    SetText(txtProgress, kCompleteText);
}

void DailyTask::OpenWait(bool isOpen) {
    if (rr::Button* button = newTask.Get()) {
        button->GetGameObject().SetActive(!isOpen);
    }
    Show(background, isOpen);
    Show(completed, isOpen);
}

void DailyTask::ShowDone(const std::string& title) {
    OpenWait(true);
    if (rr::Slider* bar = progress.Get()) {
        // The bar is filled directly, since prog / require no longer describes a finished task.
        bar->SetValueWithoutNotify(1.0f);
    }
    SetText(txtProgress, kCompletedText);
    SetName(title);
    prog = 0;
}

void DailyTask::GetNewTask() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->OpenLoadingAds(true);
    }
    // The callback keeps a pointer to this position, which must therefore outlive the ad.
    MaxAdsClient::Instance().ShowRewardedVideo("BuyCar", [this](ShowResult result) { OnNewTaskAd(result); });
}

void DailyTask::OnNewTaskAd(ShowResult result) {
    // The draw is passed as an action, so the task is replaced only if the result handling runs
    // it.
    HandleRewardedAdResult(result, [this] {
        if (DailyTaskManager* board = DailyTaskManager::instance) {
            board->InitNewTask(*this, pos);
        }
    });
}

float DailyTask::GetRandomTime() const {
    // The index relies on Range leaving out its upper bound: 11 durations give 0 to 10.
    return randomTimeScale[static_cast<std::size_t>(
        rr::Random::Range(0, static_cast<int>(randomTimeScale.size())))];
}
