/*
 * Takes one panel task from its draw to its payout, with the numbers held on the component and
 * mirrored to DataTask. Init loads or draws the numbers, SetTask names the type, and InitText both
 * paints the slot and completes a task that is due. AddProg only counts and saves, so its caller
 * follows it with InitText.
 */
#include "game/meta/Task1.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/DataTask.h"
#include "game/meta/CountDownTask.h"
#include "game/meta/TaskManager1.h"

#include <algorithm>

namespace {

template <class T>
rr::Ref<T> PartAt(const rr::Transform& slot, std::string_view path) {
    // A missing child or component gives an empty reference, which the later writes skip.
    rr::Transform* part = slot.Find(path);
    return part != nullptr ? part->GetGameObject().GetComponent<T>() : nullptr;
}

void SetText(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* widget = label.Get()) {
        widget->text = text;
    }
}

} // namespace

void Task1::Awake() {
    const rr::Transform& slot = GetTransform();
    progBar = PartAt<rr::Slider>(slot, "Progress");
    title = PartAt<rr::Text>(slot, "Icon/Title");
    txtReward = PartAt<rr::Text>(slot, "Reward/TxtCoin");
    txtProg = PartAt<rr::Text>(slot, "Progress/TxtProgress");
    InitText();
}

void Task1::SetTask(int type) {
    // Any other number leaves the type as it was, which also keeps the kTitles lookup in SetName
    // inside its array.
    if (type >= 0 && type < kTaskTypeCount) {
        _taskType = static_cast<TaskType>(type);
    }
}

void Task1::InitText() {
    if (rr::Slider* bar = progBar.Get()) {
        // The casts keep the fraction: 5 of 20 gives 0.25, where integer division would give 0.
        bar->SetValue(requirement > 0 ? static_cast<float>(progress) / static_cast<float>(requirement)
                                      : 0.0f);
    }
    SetName();
    SetText(txtReward, std::to_string(reward));
    SetText(txtProg, std::to_string(progress) + " / " + std::to_string(requirement));
    CompleteTask();
}

void Task1::SetName() {
    SetText(title, kTitles[static_cast<int>(_taskType)]);
}

void Task1::AddProg() {
    progress = std::min(progress + 1, requirement);
    SaveToData();
}

bool Task1::CheckComplete() const {
    // A fresh component stands at 0 of 0, which passes the first test; the NONE test keeps it from
    // paying.
    return progress >= requirement && _taskType != TaskType::NONE;
}

void Task1::CompleteTask() {
    // Without the store the task stays as it is, so a later InitText can still complete it.
    if (!CheckComplete() || DataTask::instance == nullptr) {
        return;
    }
    DataTask& data = *DataTask::instance;
    TaskScreens* screens =
        TaskManager1::instance != nullptr ? TaskManager1::instance->screens.Get() : nullptr;
    // Cleared before paying: the payment counts for coin tasks, this one
    // included, which must no longer be there to count it.
    const TaskType type = _taskType;
    _taskType = TaskType::NONE;
    // The component does not know its slot number, so it finds the slot by the saved type.
    for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
        if (data.getCurrentTask(n) != type) {
            continue;
        }
        data.SetCurrentRequire(n, 0);
        data.SetCurrentProg(n, 0);
        data.SetCurrentTask(n, TaskType::NONE);
        if (screens != nullptr) {
            screens->AddCoinAnim(n, reward);
        }
    }
    if (CountDownTask* timer = GetComponent<CountDownTask>()) {
        timer->SaveTask();
        if (rr::GameObject* wait = timer->wait.Get()) {
            wait->SetActive(true);
        }
    }
    // Only the component goes; the slot object stays with its timer, ready for the next task.
    GetGameObject().GetScene().Destroy(*this);
}

void Task1::SaveToData() const {
    if (DataTask::instance == nullptr) {
        return;
    }
    DataTask& data = *DataTask::instance;
    for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
        // Compares with the class's own type, not _taskType, because Init can get here before
        // SetTask has set that field.
        if (data.getCurrentTask(n) == GetRule().type) {
            data.SetCurrentRequire(n, requirement);
            data.SetCurrentProg(n, progress);
        }
    }
}

void Task1::Init() {
    const Rule rule = GetRule();
    if (DataTask::instance == nullptr) {
        return;
    }
    const DataTask& data = *DataTask::instance;
    for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
        if (data.getCurrentTask(n) == rule.type) {
            requirement = data.GetCurrentRequire(n);
            progress = data.getCurrentProg(n);
            reward = requirement * rule.coef;
            return;
        }
    }
    // The + 1 makes max reachable: a range of 5 to 10 calls Range(5, 11).
    requirement = rr::Random::Range(rule.min, rule.max + 1);
    // The reward is not saved but worked out again on each load, so a changed coef also changes
    // the pay of running tasks. A requirement of 20 at coef 3 pays 60.
    reward = requirement * rule.coef;
    progress = 0;
    SaveToData();
}
