/*
 * Keeps the task positions, the day bar and its three prizes in step with the saved task data.
 * Start wires the prize buttons and makes the positions; InitTask then shows everything from the
 * store and first draws new tasks when the period is over. Game events go straight to the store
 * through the static hooks, so a task's count reaches its position when InitTask next reads it.
 * Day-bar counts take turns through S, which starts at 0, so a count begun before Start has to
 * wait.
 */
#include "game/meta/DailyTaskManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "game/core/DataTask.h"
#include "game/core/GameManager.h"
#include "game/meta/CardParts.h"

#include <algorithm>
#include <string>

using CardParts::Show;

namespace {

// Callers pass the amount of one event, not a total, so the adding up is left to the store.
// Without a store the event is dropped.
void Count(DailyTaskType type, int amount) {
    if (DataTask::instance != nullptr) {
        DataTask::instance->SetDailyProgress(type, amount);
    }
}

void OnClick(const rr::Ref<rr::Button>& button, std::function<void()> action) {
    if (rr::Button* target = button.Get()) {
        target->onClick.AddListener(std::move(action));
    }
}

bool IsShown(const rr::Ref<rr::GameObject>& object) {
    return object && object->ActiveSelf();
}

// Open exactly while its points are on the bar and it has not been taken.
void SetPrizeButton(const rr::Ref<rr::Button>& button, const rr::Ref<rr::GameObject>& claimed, int points,
                    int prog, int require) {
    if (rr::Button* target = button.Get()) {
        // The taken state is read from the mark and not from the store, which is why InitPrize
        // sets the marks before it checks the buttons.
        target->interactable = prog >= points && require > 0 && !IsShown(claimed);
    }
}

} // namespace

void DailyTaskManager::Start() {
    OnClick(btnPrize15, [this] { GetPrize15(); });
    OnClick(btnPrize30, [this] { GetPrize30(); });
    OnClick(btnPrize50, [this] { GetPrize50(); });
    require = DataTask::kDayBarPoints;
    prog = DataTask::instance != nullptr ? DataTask::instance->GetDailyProgress() : 0;
    CheckComplete();
    CreateTask();
    // Opens the turn for day-bar counts; CountBar waits as long as S is 0.
    S = 1;
}

void DailyTaskManager::CreateTask() {
    rr::GameObject* parent = ItemParents.Get();
    if (parent == nullptr || !itemTask.IsValid()) {
        return;
    }
    for (int i = 0; i < MAX_TASK; ++i) {
        rr::GameObject& object = GetGameObject().GetScene().Instantiate(itemTask, &parent->GetTransform());
        object.SetName("Task" + std::to_string(i));
        object.SetActive(true);
        DailyTask* item = object.GetComponent<DailyTask>();
        item->Bind();
        // pos is the position's key in the store and its index into prizes, so it must be set
        // before InitTask runs.
        item->pos = i;
        mTasks.emplace_back(item);
    }
}

void DailyTaskManager::InitTask() {
    DataTask* store = DataTask::instance;
    if (store == nullptr) {
        return;
    }
    const int points = store->GetDailyProgress();
    // A total of 0 leaves nothing to count up to, so the bar is set at once.
    if (points != 0) {
        AddProgress(points);
    } else {
        ResetBar();
    }
    InitPrize();
    SetSlider();
    if (CountDownDailyTask::TimeLeft() <= 0.0f) {
        ResetBar();
        for (const rr::Ref<DailyTask>& ref : mTasks) {
            DailyTask& item = *ref;
            // The old type is read before the position is emptied, since its counts are stored by
            // type. Positions are emptied and refilled one at a time: position 0 can draw its own
            // old type again, but not one still held by positions 1 to 4.
            const DailyTaskType type = store->GetDailyTask(item.pos);
            store->SetDailyProgress(type, 0);
            store->SetDailyRequirement(type, 0);
            store->SetDailyTask(item.pos, DailyTaskType::NONE);
            item.SetProg(0);
            InitNewTask(item, item.pos);
        }
    }
    // Tasks drawn just above are read back from the store too, so new and running tasks are shown
    // by the same steps.
    for (const rr::Ref<DailyTask>& ref : mTasks) {
        DailyTask& item = *ref;
        const DailyTaskType type = store->GetDailyTask(item.pos);
        // A type past the table (a save from a build with a longer one) is
        // no task today.
        if (type == DailyTaskType::NONE || static_cast<int>(type) >= datas.Count()) {
            // A last type past the table falls back to the title of entry 0.
            const int old = static_cast<int>(store->GetOldDailyTask(item.pos));
            item.ShowDone(datas.GetItem(old < datas.Count() ? old : 0).Name);
            continue;
        }
        item.SetTaskType(type);
        item.SetName(datas.GetItem(static_cast<int>(type)).Name);
        // The requirement must be in place before SetProg, whose count ends by comparing prog with
        // it.
        item.SetRequire(store->GetDailyRequirement(type));
        item.SetReward(GetReward(item.pos));
        item.OpenWait(false);
        const int counted = store->GetDailyProgress(type);
        // A hidden position takes its count without animation, and so without a completion check;
        // the task completes when InitTask runs with the position visible.
        if (!item.GetGameObject().ActiveInHierarchy()) {
            item.prog = counted;
        } else {
            item.SetProg(counted);
        }
        // If a count has just been started, prog still holds the old number, so this draws the bar
        // where the count begins.
        item.SetSlider();
    }
}

void DailyTaskManager::InitNewTask(DailyTask& item, int position) {
    DataTask* store = DataTask::instance;
    if (store == nullptr) {
        return;
    }
    // Drawing among the types on no position is the same as drawing again
    // until one is free, and it ends even when none is.
    std::vector<int> free;
    // Entry 0 is left out of the draw. With a table of 8 entries and types 1 to 5 on the
    // positions, free holds 6 and 7.
    for (int index = 1; index < datas.Count(); ++index) {
        bool taken = false;
        for (int p = 0; p < MAX_TASK; ++p) {
            taken = taken || static_cast<int>(store->GetDailyTask(p)) == index;
        }
        if (!taken) {
            free.push_back(index);
        }
    }
    // With nothing free the position stays as it is: a running task goes on, while one emptied for
    // a new day is shown as done by InitTask.
    if (free.empty()) {
        rr::Log::Warning("DailyTaskManager: no daily task left to draw for position " +
                         std::to_string(position));
        return;
    }
    const ScriptableDailyTaskData& data =
        datas.GetItem(free[static_cast<std::size_t>(rr::Random::Range(0, static_cast<int>(free.size())))]);
    // InitTask later uses the saved type as an index into the table, so each entry has to sit at
    // the index equal to its type.
    const DailyTaskType type = data.DailyTaskType;
    store->SetDailyTask(position, type);
    store->SetDailyProgress(type, 0);
    // This also stops a count of the replaced task, which could otherwise finish against the new
    // requirement.
    item.SetProg(0);
    item.SetTaskType(type);
    item.SetName(data.Name);
    item.SetReward(GetReward(position));
    // The 1 is added because Range leaves out its upper bound; MaxRequirement itself can then be
    // drawn.
    const int base = rr::Random::Range(data.MinRequirement, data.MaxRequirement + 1);
    // The reward must already be set here. A base of 4 at position 3, worth 15 points, gives 4 *
    // 15 / 5 = 12.
    item.SetRequire(base * item.GetReward() / 5);
    store->SetDailyRequirement(type, item.GetRequire());
    item.SetSlider();
    item.OpenWait(false);
}

void DailyTaskManager::RefreshAllTasks() {
    DataTask* store = DataTask::instance;
    if (store == nullptr) {
        return;
    }
    for (const rr::Ref<DailyTask>& ref : mTasks) {
        DailyTask& item = *ref;
        item.SetProg(0);
        item.SetRequire(0);
        // The item's type is still the old one here and selects the counts to clear, so it is set
        // to NONE afterwards.
        store->SetDailyProgress(item.GetTaskType(), 0);
        store->SetDailyRequirement(item.GetTaskType(), 0);
        item.SetTaskType(DailyTaskType::NONE);
        store->SetDailyTask(item.pos, DailyTaskType::NONE);
        // Unlike the new-day branch of InitTask, this also forgets the position's last type.
        store->SetOldDailyTask(item.pos, DailyTaskType::NONE);
    }
    store->SetDailyProgress(0);
    ResetBar();
}

void DailyTaskManager::RefreshPrize() {
    if (DataTask* store = DataTask::instance) {
        // Claims 0, 1 and 2 belong to the prizes at 15, 30 and 50 points, in the order InitPrize
        // reads them.
        for (int k = 0; k < 3; ++k) {
            store->SetClaimDaily(k, 0);
        }
    }
    InitPrize();
}

void DailyTaskManager::InitPrize() {
    const DataTask* store = DataTask::instance;
    const auto claimed = [store](int k) {
        return store != nullptr && store->GetClaimDaily(k) != 0;
    };
    Show(claim15, claimed(0));
    Show(claim30, claimed(1));
    Show(claim50, claimed(2));
    CheckComplete();
}

void DailyTaskManager::CheckComplete() {
    SetPrizeButton(btnPrize15, claim15, kPrize15, prog, require);
    SetPrizeButton(btnPrize30, claim30, kPrize30, prog, require);
    SetPrizeButton(btnPrize50, claim50, kPrize50, prog, require);
}

void DailyTaskManager::SetSlider() {
    ShowBar(static_cast<float>(prog));
}

void DailyTaskManager::ShowBar(float shown) {
    if (rr::Slider* bar = progBar.Get()) {
        bar->SetValueWithoutNotify(require > 0 ? shown / static_cast<float>(require) : 0.0f);
    }
    if (rr::Text* label = txtProg.Get()) {
        // The label drops the fraction: 7.9 of 50 reads "7 / 50" while the bar stands at 7.9 / 50.
        label->text = std::to_string(static_cast<int>(shown)) + " / " + std::to_string(require);
    }
}

// A new day also stops the counts still rising toward yesterday's points.
void DailyTaskManager::ResetBar() {
    if (mLiveCounts > 0) {
        for (const rr::RoutineHandle handle : mBarCounts) {
            StopCoroutine(handle);
        }
        mBarCounts.clear();
        mLiveCounts = 0;
        // A stopped count may have set S to 0 and will not reach the line that gives the turn
        // back; without this, later counts would wait forever.
        S = 1;
    }
    prog = 0;
    CheckComplete();
    SetSlider();
}

void DailyTaskManager::MarkTaken(int k) {
    if (DataTask* store = DataTask::instance) {
        // The claim is saved first because InitPrize takes the marks from the store.
        store->SetClaimDaily(k, 1);
    }
    InitPrize();
}

int DailyTaskManager::GetReward(int i) const {
    return i >= 0 && i < MAX_TASK ? prizes[static_cast<std::size_t>(i)] : 0;
}

void DailyTaskManager::AddProgress(int target) {
    // Counted when started, not when its turn comes, so IsCounting and ResetBar include counts
    // that are still waiting.
    ++mLiveCounts;
    mBarCounts.push_back(StartCoroutine(CountBar(target)));
}

rr::Routine DailyTaskManager::CountBar(int goal) {
    co_await rr::WaitWhile([this] { return S == 0; });
    // The turn is held from here until S is set back to 1 at the end; an early exit in between
    // would block the counts after it.
    S = 0;
    // Counts that waited resume in no set order, and the points only grow
    // within a day: each goes to the points saved by now, so the last to run
    // never takes the bar back.
    const int target =
        std::max(goal, DataTask::instance != nullptr ? DataTask::instance->GetDailyProgress() : 0);
    // From 5 to 10 points the step is 0.05, the wait 5 / (100 * 10) = 0.005 s and the limit 0.5 s.
    // The max with 1 keeps a target of 0 from dividing by zero.
    const float step = static_cast<float>(target - prog) / static_cast<float>(kBarSteps);
    const float wait =
        kBarSeconds / (static_cast<float>(kBarSteps) * static_cast<float>(std::max(target, 1)));
    float shown = static_cast<float>(prog);
    const double end = rr::Time::Now() + kBarSeconds / static_cast<float>(std::max(target, 1));
    for (int i = 0; i < kBarSteps && rr::Time::Now() < end; ++i) {
        shown += step;
        // prog moves along with the bar, so CheckComplete can open a prize button as soon as the
        // bar passes its points.
        prog = static_cast<int>(shown);
        ShowBar(shown);
        CheckComplete();
        co_await rr::WaitForSeconds(wait);
    }
    // The time limit can end the loop before all steps are made, so the exact target is set here.
    prog = target;
    SetSlider();
    CheckComplete();
    S = 1;
    // Handles of finished counts stay in the list until the last live one ends, then all are
    // dropped together.
    if (--mLiveCounts == 0) {
        mBarCounts.clear();
    }
}

void DailyTaskManager::GetPrize15() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->AddCoinAnim(0, kPrize15Coins);
    }
    // Marking the prize also closes its button through InitPrize, so it is not paid again on the
    // next press.
    MarkTaken(0);
}

void DailyTaskManager::GetPrize30() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->AddCoinAnim(2, kPrize30Coins);
    }
    MarkTaken(1);
}

void DailyTaskManager::GetPrize50() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->AddTicket(kPrize50Tickets);
    }
    MarkTaken(2);
}

void DailyTaskManager::SetProgressCarBump() {
    Count(DailyTaskType::CARS_BUMP, 1);
}

void DailyTaskManager::SetProgressFreeLongCar() {
    Count(DailyTaskType::FREE_LONG_CARS, 1);
}

void DailyTaskManager::SetProgressHitPeople() {
    Count(DailyTaskType::HIT_PEOPLE, 1);
}

void DailyTaskManager::SetProgressObstacleTask() {
    Count(DailyTaskType::OBS_BUMP, 1);
}

void DailyTaskManager::SetProgressLevelTask() {
    Count(DailyTaskType::LEVEL, 1);
}

void DailyTaskManager::SetProgressCoinTask(int coin) {
    // A payment of nothing must not reset the count (0 means reset).
    if (coin > 0) {
        Count(DailyTaskType::COINS, coin);
    }
}
