/*
 * Exposes the daily task board to scripts: a JSON snapshot, opening and closing, and counting
 * events toward a task. Count validates the words and CountEvents sends the amount through the
 * game's own progress hooks. State combines three sources, the saved preferences, the DataTask
 * store and what the DailyTaskManager's widgets show, so that differences between them become
 * visible. Valid commands answer with a new State.
 */
#include "game/scene/DailyAutomation.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataTask.h"
#include "game/meta/DailyTaskManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool Shown(const rr::Ref<rr::GameObject>& object) {
    // Tests the object's own flag, so a mark that is set still counts while the board around it is
    // closed.
    return object && object->ActiveSelf();
}

std::string Label(const rr::Ref<rr::Text>& text) {
    return text ? text->text : std::string();
}

float Bar(const rr::Ref<rr::Slider>& bar) {
    return bar ? bar->Value() : 0.0f;
}

nlohmann::json Position(const DailyTask& item, const DataTask& store) {
    // The store is asked by position for the type, then by type for requirement and progress; the
    // remaining values come from the item and its widgets.
    const DailyTaskType type = store.GetDailyTask(item.pos);
    return {{"type", DailyTaskTypeName(type)},
            {"old", DailyTaskTypeName(store.GetOldDailyTask(item.pos))},
            {"requirement", store.GetDailyRequirement(type)},
            {"progress", store.GetDailyProgress(type)},
            {"title", item.GetName()},
            {"reward", item.GetReward()},
            {"require", item.GetRequire()},
            {"prog", item.GetProg()},
            {"label", Label(item.txtProgress)},
            {"bar", Bar(item.progress)},
            {"counting", item.IsCounting()},
            {"running", item.newTask && item.newTask->GetGameObject().ActiveSelf()},
            {"done", Shown(item.completed)}};
}

// "claimed" is the mark on the screen and "saved" the stored flag for prize k; k must be the index
// the store uses for the same button.
nlohmann::json Prize(const rr::Ref<rr::Button>& button, const rr::Ref<rr::GameObject>& claimed, int k,
                     const DataTask& store) {
    return {{"interactable", button && button->interactable},
            {"claimed", Shown(claimed)},
            {"saved", store.GetClaimDaily(k)}};
}

// Through the hook the game event of that type goes through.
void CountEvents(DailyTaskType type, int amount) {
    // Coins arrive as an amount and take one call; the other types count single events and are
    // repeated below.
    if (type == DailyTaskType::COINS) {
        DailyTaskManager::SetProgressCoinTask(amount);
        return;
    }
    using Hook = void (*)();
    // Indexed by the value of DailyTaskType, so the order must follow the enum. Slot 0 is null and
    // must never be called, which Count ensures; coins have returned above and need no slot.
    constexpr Hook hooks[] = {
        nullptr, DailyTaskManager::SetProgressCarBump, DailyTaskManager::SetProgressFreeLongCar,
        DailyTaskManager::SetProgressHitPeople, DailyTaskManager::SetProgressObstacleTask,
        DailyTaskManager::SetProgressLevelTask,
        // No challenge is won in the game yet: its wins
        // go straight into the store, as the mode's will.
        [] {
            if (DataTask::instance != nullptr) {
                DataTask::instance->SetDailyProgress(DailyTaskType::CHALLENGE, 1);
            }
        }};
    for (int i = 0; i < amount; ++i) {
        // One call per event: a count of 3 runs the hook three times, as three events in play
        // would.
        hooks[static_cast<int>(type)]();
    }
}

rr::AutomationReply Count(const std::string& typeName, const std::string& amountText) {
    // The position in the name table doubles as the enum value, so names and types must be kept in
    // the same order.
    const auto* named = std::find(kDailyTaskTypeNames.begin(), kDailyTaskTypeNames.end(), typeName);
    int amount = 0;
    // from_chars skips no spaces and reports a number too large for int as an error. For '3x' it
    // stops at the x, and comparing the end pointer catches that.
    const auto [end, error] =
        std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
    // The first name is refused along with unknown ones, because it maps to type 0, whose hook is
    // null.
    if (named == kDailyTaskTypeNames.end() || named == kDailyTaskTypeNames.begin() || error != std::errc() ||
        end != amountText.data() + amountText.size() || amount < 1) {
        return rr::AutomationReply::Error(
            "daily count takes a daily type (CARS_BUMP ... COINS) and a count of "
            "at least 1, not '" +
            typeName + " " + amountText + "'");
    }
    CountEvents(static_cast<DailyTaskType>(named - kDailyTaskTypeNames.begin()), amount);
    return rr::AutomationReply::Ok(DailyAutomation::State());
}

} // namespace

nlohmann::json DailyAutomation::State() {
    // The preferences are read first because they need neither board nor store, so a script gets
    // these fields even before the board exists.
    rr::Preferences& prefs = rr::Preferences::Shared();
    const CanvasManager* canvas = CanvasManager::instance;
    nlohmann::json state = {{"open", canvas != nullptr && ShowHide::IsShown(canvas->dialogDaily)},
                            {"timeLeft", prefs.GetFloat(SavedKeys::DAILY_TASK_TIME_LEFT)},
                            {"stamp", prefs.GetString(SavedKeys::DAILY_TASK_TIME)},
                            {"totalDay", prefs.GetInt(SavedKeys::TOTAL_DAY, -1)},
                            {"adsShop", prefs.GetInt(SavedKeys::ADS_SHOP)}};
    const DailyTaskManager* board = DailyTaskManager::instance;
    const DataTask* store = DataTask::instance;
    // Everything below needs both the board and the store; if either is absent the reply stops at
    // the saved fields.
    if (board == nullptr || store == nullptr) {
        return state;
    }
    state["points"] = store->GetDailyProgress();
    state["require"] = store->GetDailyRequirement();
    state["prog"] = board->GetProg();
    state["bar"] = Bar(board->progBar);
    state["barLabel"] = Label(board->txtProg);
    state["counting"] = board->IsCounting();
    state["timer"] = board->countDown ? Label(board->countDown->timerText) : "";
    // The braces make a JSON array of three objects in the order 15, 30, 50, matching claim
    // indexes 0, 1 and 2.
    state["prizes"] = {Prize(board->btnPrize15, board->claim15, 0, *store),
                       Prize(board->btnPrize30, board->claim30, 1, *store),
                       Prize(board->btnPrize50, board->claim50, 2, *store)};
    nlohmann::json tasks = nlohmann::json::array();
    for (const rr::Ref<DailyTask>& ref : board->Tasks()) {
        // Empty references are left out, so the list can be shorter than the board's own.
        if (const DailyTask* item = ref.Get()) {
            tasks.push_back(Position(*item, *store));
        }
    }
    state["tasks"] = std::move(tasks);
    return state;
}

rr::AutomationReply DailyAutomation::Run(const rr::AutomationServer::Arguments& args) {
    CanvasManager* canvas = CanvasManager::instance;
    if (args.empty()) {
        return rr::AutomationReply::Ok(State());
    }
    if (args[0] == "count" && args.size() == 3) {
        return Count(args[1], args[2]);
    }
    // Opening and closing need the canvas; the bare command and 'count' work without it.
    if ((args[0] == "open" || args[0] == "close") && args.size() == 1 && canvas != nullptr) {
        // One call serves both words: 'open' passes true and 'close' passes false.
        canvas->OpenDaily(args[0] == "open");
        return rr::AutomationReply::Ok(State());
    }
    return rr::AutomationReply::Error("daily takes no words, 'open', 'close' or 'count TYPE N'");
}
