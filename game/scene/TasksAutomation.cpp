#include "game/scene/TasksAutomation.h"

#include "game/core/DataTask.h"
#include "game/meta/TaskManager.h"

#include <charconv>
#include <string>

namespace {

std::string LabelOf(const rr::Ref<rr::Text>& label) {
    return label ? label->text : std::string();
}

bool Shown(const rr::Ref<rr::Button>& button) {
    return button && button->GetGameObject().ActiveSelf();
}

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

rr::AutomationReply Count(const std::string& typeName, const std::string& amountText) {
    TaskManager* board = TaskManager::instance;
    if (board == nullptr) {
        return rr::AutomationReply::Error("tasks count: the scene has no task board");
    }
    int amount = 0;
    const auto [end, error] =
        std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
    if (error != std::errc() || end != amountText.data() + amountText.size() || amount < 1) {
        return rr::AutomationReply::Error("tasks count: N must be a whole number from 1, not '" + amountText +
                                          "'");
    }
    void (TaskManager::*hook)() = nullptr;
    if (typeName == "CARS_BUMP") {
        hook = &TaskManager::SetProgressCarBump;
    } else if (typeName == "FREE_CARS") {
        hook = &TaskManager::SetProgressFreeCar;
    } else if (typeName == "OBS_BUMP") {
        hook = &TaskManager::SetProgressObstacleTask;
    } else if (typeName == "LEVEL") {
        hook = &TaskManager::SetProgressLevelTask;
    } else if (typeName == "COINS") {
        board->SetProgressCoinTask(amount);
        return rr::AutomationReply::Ok(TasksAutomation::State());
    } else {
        return rr::AutomationReply::Error(
            "tasks count: TYPE is CARS_BUMP, FREE_CARS, OBS_BUMP, LEVEL or COINS, not '" + typeName + "'");
    }
    for (int i = 0; i < amount; ++i) {
        (board->*hook)();
    }
    return rr::AutomationReply::Ok(TasksAutomation::State());
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    if (args.empty()) {
        return rr::AutomationReply::Ok(TasksAutomation::State());
    }
    if (args.size() != 3 || args[0] != "count") {
        return rr::AutomationReply::Error("tasks takes no words or 'count TYPE N'");
    }
    return Count(args[1], args[2]);
}

} // namespace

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
}
