/*
 * Runs a board row through its cycle of climbing progress, payout and wait. AddProgress starts a
 * coroutine whose end calls CheckComplete, which clears the stored task, starts the timer, asks
 * for the coins and has TaskManager refresh the board. The ad buttons join the same cycle: a
 * finished skip ad climbs to the full requirement, a finished get-now ad ends the wait. Bind has
 * to come first, since the other methods work on the references it fills.
 */
#include "game/meta/TaskItem.h"

#include "engine/scene/GameObject.h"
#include "engine/timing/Waits.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataTask.h"
#include "game/meta/TaskManager.h"
#include "game/meta/TaskScreens.h"

namespace {

template <class T>
rr::Ref<T> PartAt(const rr::Transform& row, std::string_view path) {
    rr::Transform* part = row.Find(path);
    return part != nullptr ? part->GetGameObject().GetComponent<T>() : nullptr;
}

void SetText(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* widget = label.Get()) {
        widget->text = text;
    }
}

// Hides the whole button object, where SetInteractable changes only whether it responds.
void Show(const rr::Ref<rr::Button>& button, bool isShown) {
    if (rr::Button* widget = button.Get()) {
        widget->GetGameObject().SetActive(isShown);
    }
}

void SetInteractable(const rr::Ref<rr::Button>& button, bool interactable) {
    if (rr::Button* widget = button.Get()) {
        widget->interactable = interactable;
    }
}

TaskScreens* Screens() {
    return TaskManager::instance != nullptr ? TaskManager::instance->screens.Get() : nullptr;
}

} // namespace

void TaskItem::Bind() {
    const rr::Transform& row = GetTransform();
    nameTxt = PartAt<rr::Text>(row, "Title");
    txtReward = PartAt<rr::Text>(row, "Reward/Text");
    progress = PartAt<rr::Slider>(row, "Progress");
    txtProgress = PartAt<rr::Text>(row, "Progress/Text");
    skip = PartAt<rr::Button>(row, "btnSkip");
    getNow = PartAt<rr::Button>(row, "btnGetNow");
    countDown = GetComponent<CountDownTask>();
    if (CountDownTask* timer = countDown.Get()) {
        rr::Transform* wait = row.Find("Wait");
        timer->wait = wait != nullptr ? &wait->GetGameObject() : nullptr;
        timer->timerText = PartAt<rr::Text>(row, "Wait/Timer");
    }
    // The listeners keep a reference instead of this, so each click can check that the row still
    // exists.
    rr::Ref<TaskItem> self(this);
    if (rr::Button* button = skip.Get()) {
        button->onClick.AddListener([self] {
            if (TaskItem* item = self.Get()) {
                item->SkipTask();
            }
        });
    }
    if (rr::Button* button = getNow.Get()) {
        button->onClick.AddListener([self] {
            if (TaskItem* item = self.Get()) {
                item->GetTaskNow();
            }
        });
    }
}

// The handle has to be dropped here: AddProgress takes a set handle with the same target for a
// running climb and would return without starting a new one.
void TaskItem::OnDisable() {
    // A hidden row's climb stops with it; the next showing starts afresh.
    mProgressIE = {};
    // The routine turns skip off at its start and on again at its end, which a stopped climb never
    // reaches.
    SetInteractable(skip, true);
}

void TaskItem::SetName(const std::string& name) {
    SetText(nameTxt, name);
}

std::string TaskItem::GetName() const {
    const rr::Text* label = nameTxt.Get();
    return label != nullptr ? label->text : std::string();
}

void TaskItem::SetReward(int value) {
    reward = value;
    SetText(txtReward, "+" + std::to_string(value));
}

void TaskItem::SetSlider() {
    if (rr::Slider* bar = progress.Get()) {
        // An empty row has no requirement; its bar is empty, not undefined.
        bar->SetValue(require > 0 ? static_cast<float>(prog) / static_cast<float>(require) : 0.0f);
    }
    SetText(txtProgress, std::to_string(prog) + " / " + std::to_string(require));
}

void TaskItem::AddProgress(int target) {
    // This path does not check for completion. A task filled while hidden is paid at a later
    // refresh with the row shown: the climb then has no distance to cover and goes straight on to
    // CheckComplete.
    if (!GetGameObject().ActiveInHierarchy()) {
        prog = target;
        SetSlider();
        return;
    }
    // A refresh while the bar already climbs to the same value lets it run on.
    if (mProgressIE && target == mTarget) {
        return;
    }
    // The new climb starts from prog, the value now on show, so the bar does not jump back.
    if (mProgressIE) {
        StopCoroutine(mProgressIE);
    }
    mTarget = target;
    mProgressIE = StartCoroutine(AddProgressRoutine(target));
}

rr::Routine TaskItem::AddProgressRoutine(int target) {
    SetInteractable(skip, false);
    if (TaskScreens* screens = Screens()) {
        screens->HidePanel();
    }
    if (rr::Slider* bar = progress.Get()) {
        if (rr::RectTransform* fill = bar->fillRect.Get()) {
            fill->anchoredPosition = {0.0f, 0.0f};
        }
    }
    co_await rr::WaitForSeconds(kStartDelay);
    float shown = static_cast<float>(prog);
    // From 10 to 30 each step is 0.2, and a hundred steps of 0.015 s use up the 1.5 s budget. A
    // target at or below prog gives no positive step, so the loop is skipped.
    const float step = static_cast<float>(target - prog) / static_cast<float>(kSteps);
    float budget = kBudgetSeconds;
    while (step > 0.0f && shown < static_cast<float>(target) && budget > 0.0f) {
        shown += step;
        budget -= kStepSeconds;
        // The fraction lives in shown; adding 0.2 to the integer prog would never move it.
        prog = static_cast<int>(shown);
        SetSlider();
        co_await rr::WaitForSeconds(kStepSeconds);
    }
    // Sets the exact target, since rounding or the budget can end the loop just short of it.
    prog = target;
    SetSlider();
    // Cleared before CheckComplete, so IsAnimating is already false while the board refreshes.
    mProgressIE = {};
    SetInteractable(skip, true);
    CheckComplete();
}

void TaskItem::CheckComplete() {
    // An empty row stands at 0 of 0, so the requirement test keeps it from paying. It also stops a
    // second payout, because completion sets require to 0.
    if (prog < require || require <= 0 || DataTask::instance == nullptr) {
        return;
    }
    DataTask& data = *DataTask::instance;
    // Progress and requirement are stored by type, the task itself by row, so both are reset
    // before taskType becomes NONE.
    data.SetProgress(taskType, 0);
    data.SetRequirement(taskType, 0);
    require = 0;
    taskType = TaskType::NONE;
    data.SetTask(pos, TaskType::NONE);
    if (CountDownTask* timer = countDown.Get()) {
        timer->SaveTask();
    }
    OpenWait(true);
    prog = 0;
    SetSlider();
    if (TaskScreens* screens = Screens()) {
        // Comes before the board refresh, which may draw a new task for this row and overwrite
        // reward.
        screens->AddCoinAnim(pos, reward);
    }
    if (TaskManager::instance != nullptr) {
        TaskManager::instance->InitTask();
    }
}

void TaskItem::OpenWait(bool isOpen) {
    if (CountDownTask* timer = countDown.Get()) {
        if (rr::GameObject* panel = timer->wait.Get()) {
            panel->SetActive(isOpen);
        }
    }
    Show(getNow, isOpen);
    Show(skip, !isOpen);
    if (isOpen) {
        // Skip is hidden at this point but made ready for the next task.
        SetInteractable(skip, true);
        SetInteractable(getNow, true);
    }
}

void TaskItem::SkipTask() {
    // Only the shown value climbs to the requirement; CheckComplete goes by that value, not by the
    // stored progress.
    WatchAd([](TaskItem& item) { item.AddProgress(item.require); });
}

void TaskItem::GetTaskNow() {
    WatchAd([](TaskItem& item) { CountDownTask::EndWait(item.pos); });
}

void TaskItem::WatchAd(void (*onFinished)(TaskItem&)) {
    TaskScreens* screens = Screens();
    if (screens == nullptr) {
        return;
    }
    screens->OpenLoadingAds(true);
    rr::Ref<TaskItem> self(this);
    // The ad can outlast both the row and the screens, so the callback looks each up again instead
    // of using the pointers from before.
    screens->ShowRewardedVideo(kAdPlacement, [self, onFinished](ShowResult result) {
        TaskScreens* shown = Screens();
        if (shown != nullptr) {
            shown->OpenLoadingAds(false);
        }
        TaskItem* item = self.Get();
        if (result == ShowResult::Finished && item != nullptr) {
            onFinished(*item);
        } else if (result == ShowResult::Failed && shown != nullptr) {
            shown->OpenNoInternet(true);
        }
    });
}
