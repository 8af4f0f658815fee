/*
 * Answers the `tasks` and `taskpanel` commands with JSON snapshots of the two task controllers,
 * and feeds their counters on request. Both commands parse TYPE and N with the same helpers and
 * share one error text, then pass the events to their own controller. A successful command replies
 * with the state read after the change, so a caller sees the effect at once. The controllers are
 * reached through their static instances, which may be null when no scene is up; a plain query
 * then still succeeds, with empty lists.
 */
#include "game/scene/TasksAutomation.h"

#include "game/core/DataTask.h"
#include "game/meta/Task1.h"
#include "game/meta/TaskManager.h"
#include "game/meta/TaskManager1.h"
#include "game/scene/TaskPanelDialog.h"

#include <charconv>
#include <optional>
#include <string>

namespace {

// An unset or vanished label reads as an empty string, so a snapshot can be taken of a half-built
// row.
std::string LabelOf(const rr::Ref<rr::Text>& label) {
    return label ? label->text : std::string();
}

// Reads the button's own active flag, which says nothing of its parents: a button can count as
// shown while the win screen itself is hidden.
bool Shown(const rr::Ref<rr::Button>& button) {
    return button && button->GetGameObject().ActiveSelf();
}

// Puts what the row displays beside what the store holds. The type and "stored" come from DataTask
// by the row's position, while "prog" and "require" come from the item, so the two progress values
// can differ, for instance while the bar is animating. Without a store the type is NONE and
// "stored" is 0.
nlohmann::json Row(const TaskItem& item) {
    const DataTask* data = DataTask::instance;
    const TaskType stored = data != nullptr ? data->GetTask(item.pos) : TaskType::NONE;
    const CountDownTask* timer = item.countDown.Get();
    const bool waiting = timer != nullptr && timer->wait && timer->wait->ActiveSelf();
    return {{"pos", item.pos},
            {"type", std::string(TaskTypeName(stored))},
            {"title", LabelOf(item.nameTxt)},
            {"require", item.require},
            {"prog", item.prog},
            {"stored", data != nullptr ? data->GetProgress(stored) : 0},
            {"reward", item.reward},
            {"rewardText", LabelOf(item.txtReward)},
            {"progressText", LabelOf(item.txtProgress)},
            {"bar", item.progress ? item.progress->Value() : 0.0f},
            {"animating", item.IsAnimating()},
            {"waiting", waiting},
            {"timer", timer != nullptr ? LabelOf(timer->timerText) : std::string()},
            {"timeLeft", CountDownTask::TimeLeft(item.pos)},
            {"skip", Shown(item.skip)},
            {"skipInteractable", item.skip && item.skip->interactable},
            {"getNow", Shown(item.getNow)}};
}

// The amount of a `count` command: a whole number from 1.
bool ParseAmount(const std::string& text, int& amount) {
    // from_chars takes no leading space or plus sign and reports an error for a number too large
    // for int. It stops quietly at the first other character, so the end is checked too: "12x"
    // yields 12 but is refused. Since amount may be written even then, callers must go by the
    // result.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    return error == std::errc() && end == text.data() + text.size() && amount >= 1;
}

std::optional<TaskType> ParseType(const std::string& name) {
    // Starts at 1, so entry 0 can never be chosen by name. Count relies on this, as its hook table
    // holds a null pointer there. Names must match exactly, including case.
    for (int type = 1; type < kTaskTypeCount; ++type) {
        if (name == kTaskTypeNames[static_cast<std::size_t>(type)]) {
            return static_cast<TaskType>(type);
        }
    }
    return std::nullopt;
}

// Parses the type again to find out which word was wrong. With both wrong the type is reported;
// with a valid type the amount is blamed, so call this only after one of the two has failed.
rr::AutomationReply CountError(const std::string& command, const std::string& typeName,
                               const std::string& amountText) {
    if (!ParseType(typeName)) {
        return rr::AutomationReply::Error(
            command + " count: TYPE is CARS_BUMP, FREE_CARS, OBS_BUMP, LEVEL or COINS, not '" + typeName +
            "'");
    }
    return rr::AutomationReply::Error(command + " count: N must be a whole number from 1, not '" +
                                      amountText + "'");
}

rr::AutomationReply Count(const std::string& typeName, const std::string& amountText) {
    TaskManager* board = TaskManager::instance;
    if (board == nullptr) {
        return rr::AutomationReply::Error("tasks count: the scene has no task board");
    }
    int amount = 0;
    const std::optional<TaskType> type = ParseType(typeName);
    if (!type || !ParseAmount(amountText, amount)) {
        return CountError("tasks", typeName, amountText);
    }
    // One payment, whatever its size: `COINS 250` makes a single call with 250, whereas `FREE_CARS
    // 3` calls its hook three times. COINS has no entry in the table below, so it has to return
    // here.
    if (*type == TaskType::COINS) {
        board->SetProgressCoinTask(amount);
        return rr::AutomationReply::Ok(TasksAutomation::State());
    }
    // Indexed by the value of TaskType, so the order must follow the enum: a type added or moved
    // there needs the same change here.
    void (TaskManager::*const hooks[])() = {
        nullptr, &TaskManager::SetProgressCarBump, &TaskManager::SetProgressFreeCar,
        &TaskManager::SetProgressObstacleTask, &TaskManager::SetProgressLevelTask};
    for (int i = 0; i < amount; ++i) {
        (board->*hooks[static_cast<std::size_t>(*type)])();
    }
    return rr::AutomationReply::Ok(TasksAutomation::State());
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    if (args.empty()) {
        return rr::AutomationReply::Ok(TasksAutomation::State());
    }
    // Two words, or three that do not begin with `count`, end here; the type and the amount are
    // left to Count.
    if (args.size() != 3 || args[0] != "count") {
        return rr::AutomationReply::Error("tasks takes no words or 'count TYPE N'");
    }
    return Count(args[1], args[2]);
}

// Slots whose object is gone are left out, so a position in the array matches the slot's number
// only while all of them exist. A slot without a Task1, which the dialog's builder does not add,
// is listed with type NONE, zeros and an empty title.
nlohmann::json PanelState() {
    const rr::GameObject* dialog = TaskPanelDialog::Find();
    nlohmann::json slots = nlohmann::json::array();
    if (TaskManager1::instance != nullptr) {
        for (const rr::Ref<rr::GameObject>& ref : TaskManager1::instance->taskList) {
            const rr::GameObject* slot = ref.Get();
            if (slot == nullptr) {
                continue;
            }
            const Task1* task = slot->GetComponent<Task1>();
            const CountDownTask* timer = slot->GetComponent<CountDownTask>();
            slots.push_back(
                {{"type", std::string(TaskTypeName(task != nullptr ? task->GetTask() : TaskType::NONE))},
                 {"title", task != nullptr ? LabelOf(task->title) : std::string()},
                 {"requirement", task != nullptr ? task->requirement : 0},
                 {"progress", task != nullptr ? task->progress : 0},
                 {"reward", task != nullptr ? task->reward : 0},
                 {"waiting", timer != nullptr && timer->wait && timer->wait->ActiveSelf()},
                 {"timer", timer != nullptr ? LabelOf(timer->timerText) : std::string()}});
        }
    }
    return {{"open", dialog != nullptr && dialog->ActiveSelf()}, {"slots", slots}};
}

rr::AutomationReply RunPanel(const rr::AutomationServer::Arguments& args) {
    rr::GameObject* dialog = TaskPanelDialog::Find();
    // Feeding needs only the controller, not the dialog, so it works while the panel is hidden.
    if (args.size() == 3 && args[0] == "count" && TaskManager1::instance != nullptr) {
        int amount = 0;
        const std::optional<TaskType> type = ParseType(args[1]);
        if (!type || !ParseAmount(args[2], amount)) {
            return CountError("taskpanel", args[1], args[2]);
        }
        // The coins of one payment; one event per unit of anything else.
        const int events = *type == TaskType::COINS ? 1 : amount;
        for (int i = 0; i < events; ++i) {
            TaskManager1::instance->AddProgress(*type, amount);
        }
        return rr::AutomationReply::Ok(PanelState());
    }
    if (args.size() > 1) {
        return rr::AutomationReply::Error("taskpanel takes no word, open, close or 'count TYPE N'");
    }
    // With no word at all, nothing is changed and the state is simply reported.
    if (!args.empty()) {
        if (args[0] != "open" && args[0] != "close") {
            return rr::AutomationReply::Error("taskpanel takes no word, open or close, not '" + args[0] +
                                              "'");
        }
        if (dialog == nullptr || TaskManager1::instance == nullptr) {
            return rr::AutomationReply::Error("taskpanel: the scene has no task panel");
        }
        // The panel is shown before InitTask refreshes it. A second `open` on an open panel
        // therefore just refreshes it, and `close` leaves the tasks untouched.
        dialog->SetActive(args[0] == "open");
        if (args[0] == "open") {
            TaskManager1::instance->InitTask();
        }
    }
    return rr::AutomationReply::Ok(PanelState());
}

} // namespace

// Also serves as the reply to `tasks count`. Without a board the result is an empty "rows" array
// and not an error; references to destroyed rows are skipped.
nlohmann::json TasksAutomation::State() {
    nlohmann::json rows = nlohmann::json::array();
    if (TaskManager::instance != nullptr) {
        for (const rr::Ref<TaskItem>& ref : TaskManager::instance->Items()) {
            if (const TaskItem* item = ref.Get()) {
                rows.push_back(Row(*item));
            }
        }
    }
    return {{"rows", rows}};
}

void TasksAutomation::Register(rr::AutomationServer& server) {
    server.Register("tasks", "tasks [count TYPE N]", 0, 3, Run);
    server.Register("taskpanel", "taskpanel [open|close|count TYPE N]", 0, 3, RunPanel);
}
