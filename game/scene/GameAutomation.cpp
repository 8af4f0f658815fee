#include "game/scene/GameAutomation.h"

#include "engine/app/AutomationServer.h"
#include "engine/app/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/LevelWalker.h"
#include "game/core/ObjectPooling.h"
#include "game/scene/AdsAutomation.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/ManMove.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kTouchNames[] = {"None", "Enter", "Drag", "Exit"};
constexpr const char* kMoveNames[] = {"Move", "Stay", "Stop", "End"};
constexpr const char* kWinNames[] = {"none", "waiting", "done"};

nlohmann::json Vector(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json CarState(rr::GameObject& car) {
    nlohmann::json entry = {{"name", car.Name()},
                            {"path", car.Path()},
                            {"position", Vector(car.GetTransform().Position())},
                            {"yaw", car.GetTransform().EulerAngles().y}};
    if (const auto* controller = car.GetComponent<CarControler>()) {
        entry["controller"] = "CarControler";
        entry["size"] = controller->size;
        entry["dir"] = controller->dir;
        entry["isOut"] = controller->isOut;
        entry["isTurn"] = controller->isTurn;
        entry["touchStatus"] = kTouchNames[static_cast<int>(controller->_touchStatus)];
    } else if (const auto* second = car.GetComponent<CarControler0>()) {
        entry["controller"] = "CarControler0";
        entry["size"] = second->SizeCar();
        entry["dir"] = second->dir;
        entry["isOut"] = second->isOut;
        entry["isTurn"] = second->isTurn;
        entry["touchStatus"] = kTouchNames[static_cast<int>(second->_touchStatus)];
    }
    return entry;
}

// The controller the commands address; runs the first frame if the scene has
// not had one yet, since that is when the game sets it.
GameManager* Controller(rr::FrameLoop& loop, rr::AutomationReply& outError) {
    if (GameManager::instance == nullptr) {
        loop.RunFrames(1);
    }
    if (GameManager::instance == nullptr) {
        outError = rr::AutomationReply::Error("the scene has no GameManager");
    }
    return GameManager::instance;
}

std::optional<int> IndexArgument(const std::string& word, std::size_t count, const char* what,
                                 rr::AutomationReply& outError) {
    long long value = 0;
    if (!rr::AutomationArgs::ParseInt(word, value) || value < 0 || static_cast<std::size_t>(value) >= count) {
        outError = rr::AutomationReply::Error(std::string(what) + " takes an index from 0 to " +
                                              std::to_string(static_cast<long long>(count) - 1) + ", not '" +
                                              word + "'");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A level shortcut's answer: the state of the level it built. The server frees
// the replaced level before the next command, so its road pieces never reach
// the new level's first physics step.
rr::AutomationReply Answer(bool built, int challenge) {
    if (!built || !GameManager::instance->curLevel) {
        return rr::AutomationReply::Error("the level could not be built (see log)");
    }
    return rr::AutomationReply::Ok(GameAutomation::State(challenge));
}

// The interstitial opportunity the win screen's next-level and replay
// buttons offer between levels.
void OfferInterstitial() {
    if (DataGame::instance != nullptr) {
        DataGame::instance->SetAds("Gameplay");
    }
}

} // namespace

nlohmann::json GameAutomation::State(int challenge) {
    nlohmann::json state = nlohmann::json::object();
    state["savedLevel"] = rr::Preferences::Shared().GetInt(SavedKeys::LEVEL);
    GameManager* manager = GameManager::instance;
    if (manager == nullptr) {
        state["level"] = nullptr;
        return state;
    }
    state["level"] = manager->level;
    state["mode"] = manager->mode == GameManager::Mode::CHALLENGE ? "CHALLENGE" : "DEFAULT";
    if (manager->mode == GameManager::Mode::CHALLENGE) {
        state["challenge"] = challenge;
    }
    state["isPlay"] = manager->isPlay;
    state["isLose"] = manager->isLose;
    state["totalCars"] = manager->totalCars;
    state["countCars"] = manager->countCars;
    state["levelCoin"] = manager->levelCoin;
    state["time"] = manager->time;
    state["win"] = kWinNames[static_cast<int>(manager->GetWinStage())];
    state["map"] = manager->map ? nlohmann::json(manager->map->Name()) : nlohmann::json(nullptr);
    if (rr::GameObject* level = manager->curLevel.Get()) {
        state["scale"] = level->GetTransform().LossyScale().x;
    }

    nlohmann::json cars = nlohmann::json::array();
    if (rr::GameObject* carsObject = manager->cars.Get()) {
        for (const auto& car : carsObject->Children()) {
            if (!car->IsDestroyRequested()) {
                cars.push_back(CarState(*car));
            }
        }
    }
    state["cars"] = std::move(cars);

    nlohmann::json pedestrians = nlohmann::json::array();
    if (LevelControl::instance != nullptr) {
        for (const rr::Ref<LevelWalker>& walker : LevelControl::instance->man) {
            if (const auto* pedestrian = dynamic_cast<const ManMove*>(walker.Get())) {
                rr::GameObject& object = pedestrian->GetGameObject();
                pedestrians.push_back({{"path", object.Path()},
                                       {"state", kMoveNames[static_cast<int>(pedestrian->_moveState)]},
                                       {"position", Vector(object.GetTransform().Position())}});
            }
        }
    }
    state["pedestrians"] = std::move(pedestrians);
    return state;
}

namespace {

using Arguments = rr::AutomationServer::Arguments;
using ControllerCommand = std::function<rr::AutomationReply(GameManager&, const Arguments&)>;

// Every game command needs the level controller first (running the first
// frame if the game has not had one yet); this wraps that step once.
rr::AutomationServer::Handler WithController(rr::FrameLoop& loop, ControllerCommand command) {
    return [&loop, command = std::move(command)](const Arguments& args) {
        rr::AutomationReply error;
        GameManager* manager = Controller(loop, error);
        return manager == nullptr ? error : command(*manager, args);
    };
}

} // namespace

void GameAutomation::Register(rr::AutomationServer& server, rr::FrameLoop& loop) {
    AdsAutomation::Register(server);
    // The challenge layout last started through challenge-start, for replays
    // and `state`; the commands share it and the server owns them.
    auto challenge = std::make_shared<int>(-1);

    server.Register("state", "state", 0, 0, WithController(loop, [challenge](GameManager&, const Arguments&) {
                        return rr::AutomationReply::Ok(State(*challenge));
                    }));

    server.Register("level-start", "level-start N (template index)", 1, 1,
                    WithController(loop, [challenge](GameManager& manager, const Arguments& args) {
                        rr::AutomationReply error;
                        const std::size_t count =
                            ObjectPooling::instance != nullptr ? ObjectPooling::instance->levels.size() : 0;
                        const auto index = IndexArgument(args[0], count, "level-start", error);
                        if (!index) {
                            return error;
                        }
                        manager.mode = GameManager::Mode::DEFAULT;
                        manager.StartLevel(*index);
                        return Answer(true, *challenge);
                    }));

    // What the win screen's "next" and the replay button do: a level start
    // chosen from the saved level. After a challenge, back to normal levels.
    server.Register("level-next", "level-next", 0, 0,
                    WithController(loop, [challenge](GameManager& manager, const Arguments&) {
                        manager.mode = GameManager::Mode::DEFAULT;
                        manager.InitLevel();
                        OfferInterstitial();
                        return Answer(true, *challenge);
                    }));

    server.Register(
        "level-replay", "level-replay", 0, 0,
        WithController(loop, [challenge](GameManager& manager, const Arguments&) {
            if (manager.mode == GameManager::Mode::CHALLENGE && ObjectPooling::instance != nullptr) {
                return Answer(manager.BuildLevel(ObjectPooling::instance->GetChallenge(*challenge)),
                              *challenge);
            }
            OfferInterstitial();
            manager.InitLevel();
            return Answer(true, *challenge);
        }));

    server.Register(
        "challenge-start", "challenge-start N (challenge layout index)", 1, 1,
        WithController(loop, [challenge](GameManager& manager, const Arguments& args) {
            rr::AutomationReply error;
            const std::size_t count =
                ObjectPooling::instance != nullptr ? ObjectPooling::instance->challenges.size() : 0;
            const auto index = IndexArgument(args[0], count, "challenge-start", error);
            if (!index) {
                return error;
            }
            *challenge = *index;
            manager.mode = GameManager::Mode::CHALLENGE;
            GameManager::instance = &manager;
            return Answer(manager.BuildLevel(ObjectPooling::instance->GetChallenge(*index)), *challenge);
        }));
}
