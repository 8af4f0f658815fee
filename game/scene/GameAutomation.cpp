/*
 * Registers the text commands that drive a running game and answers them with its state as JSON.
 * Register first passes the server to the feature modules that add their own commands, then adds
 * the general and the level commands, each wrapped by WithController, which finds the current
 * GameManager before the command runs. The level commands clear the screens, build a level and let
 * Answer return the State of the result. The handlers share one number, the last challenge layout
 * index, which State reports in challenge mode when the controller is not the ChallengeManager.
 */
#include "game/scene/GameAutomation.h"

#include "engine/app/AutomationServer.h"
#include "engine/app/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/LevelWalker.h"
#include "game/core/ObjectPooling.h"
#include "game/modes/ChallengeManager.h"
#include "game/scene/AdsAutomation.h"
#include "game/scene/ChallengeAutomation.h"
#include "game/scene/ChestAutomation.h"
#include "game/scene/DailyAutomation.h"
#include "game/scene/HeartsAutomation.h"
#include "game/scene/IconsAutomation.h"
#include "game/scene/LoginAutomation.h"
#include "game/scene/RaceAutomation.h"
#include "game/scene/ShopAutomation.h"
#include "game/scene/TasksAutomation.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/LevelHint.h"
#include "game/traffic/ManMove.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialMinigame.h"

#include <memory>
#include <optional>
#include <string>

namespace {

// Indexed by the integer value of the matching enum, so the order has to follow the enum, and a
// new enum value needs an entry here, or the lookup reads past the table.
constexpr const char* kTouchNames[] = {"None", "Enter", "Drag", "Exit"};
constexpr const char* kMoveNames[] = {"Move", "Stay", "Stop", "End"};
constexpr const char* kWinNames[] = {"none", "waiting", "done"};

nlohmann::json Vector(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Where a finger finds the car and which way to swipe it to send it forward,
// in screen pixels (bottom-left origin, as `click` and `locate` answer); null
// without a camera or behind it.
void AddScreenPlace(nlohmann::json& entry, const rr::Transform& car) {
    const rr::Camera* camera = rr::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    // The car and a point one unit ahead of it are projected, and their difference on screen is
    // the swipe direction. Centre (400, 300) with ahead (400, 340) gives (0, 1).
    const glm::vec3 centre = camera->WorldToScreenPoint(car.Position());
    const glm::vec3 ahead = camera->WorldToScreenPoint(car.Position() + car.Forward());
    const glm::vec2 heading = glm::vec2(ahead) - glm::vec2(centre);
    // z is the depth in front of the camera, so both points need a positive one. A zero heading,
    // as when the car points straight along the line of view, has no direction and would make
    // normalize divide by zero. Returning early leaves the nulls that CarState put in.
    if (centre.z <= 0.0f || ahead.z <= 0.0f || glm::length(heading) <= 0.0f) {
        return;
    }
    const glm::vec2 forward = glm::normalize(heading);
    entry["screen"] = nlohmann::json::array({centre.x, centre.y});
    entry["screenForward"] = nlohmann::json::array({forward.x, forward.y});
}

nlohmann::json CarState(rr::GameObject& car) {
    nlohmann::json entry = {{"name", car.Name()},
                            {"path", car.Path()},
                            {"position", Vector(car.GetTransform().Position())},
                            {"yaw", car.GetTransform().EulerAngles().y},
                            {"screen", nullptr},
                            {"screenForward", nullptr}};
    AddScreenPlace(entry, car.GetTransform());
    // The first controller found decides: CarControler0 is looked for only when CarControler is
    // absent, and a car with neither gets no controller, size or touchStatus key.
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
    // outError is filled exactly when null is returned, which WithController relies on.
    if (GameManager::instance == nullptr) {
        outError = rr::AutomationReply::Error("the scene has no GameManager");
    }
    return GameManager::instance;
}

// Turns a command word into an index below count. With count 12, the words 0 to 11 pass, while 12,
// -1 and a word that is no number give nullopt and fill outError. A count of 0 refuses every word.
std::optional<int> IndexArgument(const std::string& word, std::size_t count, const char* what,
                                 rr::AutomationReply& outError) {
    long long value = 0;
    if (!rr::AutomationArgs::ParseInt(word, value) || value < 0 || static_cast<std::size_t>(value) >= count) {
        // Made signed before the subtraction, as 0 - 1 in size_t would wrap to a huge number.
        outError = rr::AutomationReply::Error(std::string(what) + " takes an index from 0 to " +
                                              std::to_string(static_cast<long long>(count) - 1) + ", not '" +
                                              word + "'");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A level shortcut stands in for the screens' own way to a level: the
// loading screen ends without building one, and the win and lose screens
// close as their buttons close them.
void ClearScreens() {
    CanvasManager* screens = CanvasManager::instance;
    if (screens == nullptr) {
        return;
    }
    screens->StopLoading();
    screens->OpenWinGame(false);
    screens->OpenLoseGame(false);
    if (rr::GameObject* block = screens->hidePanel.Get()) {
        block->SetActive(false);
    }
}

// The same keys are present even without a CanvasManager, with loading false, bonusCoef 1, no
// dialogs and no tutorial, so a client can read the answer without testing for them.
nlohmann::json ScreensState() {
    nlohmann::json screens = nlohmann::json::object();
    CanvasManager* canvas = CanvasManager::instance;
    screens["loading"] = canvas != nullptr && canvas->IsLoading();
    screens["bonusCoef"] = canvas != nullptr ? canvas->bonusCoef : 1;
    nlohmann::json open = nlohmann::json::array();
    if (canvas != nullptr) {
        for (const auto& [name, object] : canvas->Dialogs()) {
            if (object != nullptr && object->ActiveSelf()) {
                open.push_back(name);
            }
        }
    }
    screens["dialogs"] = std::move(open);
    const auto shown = [](const auto& ref) {
        return ref && ref->GetGameObject().ActiveSelf();
    };
    screens["tutor"] = canvas != nullptr && canvas->tutor && canvas->tutor->isTutor;
    screens["tutorMiniGame"] = canvas != nullptr && shown(canvas->tutorMiniGame);
    return screens;
}

// A level shortcut's answer: the state of the level it built. The server frees
// the replaced level before the next command, so its road pieces never reach
// the new level's first physics step.
rr::AutomationReply Answer(bool built, int challenge) {
    // Commands that use StartLevel or InitLevel pass true, so for them curLevel alone decides;
    // those that use BuildLevel pass its result. A false result ends the test early, but with a
    // true one GameManager::instance must not be null.
    if (!built || !GameManager::instance->curLevel) {
        return rr::AutomationReply::Error("the level could not be built (see log)");
    }
    return rr::AutomationReply::Ok(GameAutomation::State(challenge));
}

} // namespace

nlohmann::json GameAutomation::State(int challenge) {
    nlohmann::json state = nlohmann::json::object();
    state["savedLevel"] = rr::Preferences::Shared().GetInt(SavedKeys::LEVEL);
    state["coins"] = rr::Preferences::Shared().GetInt(SavedKeys::COIN);
    state["tickets"] = rr::Preferences::Shared().GetInt(SavedKeys::TICKET);
    state.update(ScreensState());
    GameManager* manager = GameManager::instance;
    // Without a manager the answer stops here, with the saved values, the screens and a null
    // level.
    if (manager == nullptr) {
        state["level"] = nullptr;
        return state;
    }
    state["level"] = manager->level;
    state["mode"] = manager->mode == GameManager::Mode::CHALLENGE ? "CHALLENGE" : "DEFAULT";
    if (manager->mode == GameManager::Mode::CHALLENGE) {
        // A challenge started from the list runs on its own controller.
        const ChallengeManager* challenges = ChallengeManager::instance;
        // The ChallengeManager knows its own number; with another controller the caller's number
        // is used, which is -1 until challenge-start has stored one. A null ChallengeManager
        // cannot equal manager, so it is not dereferenced.
        state["challenge"] = manager == challenges ? challenges->challengeNum : challenge;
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
            // Destruction is deferred, so a car already on its way out can still be among the
            // children and is left out here.
            if (!car->IsDestroyRequested()) {
                cars.push_back(CarState(*car));
            }
        }
    }
    state["cars"] = std::move(cars);

    nlohmann::json pedestrians = nlohmann::json::array();
    if (LevelControl::instance != nullptr) {
        for (const rr::Ref<LevelWalker>& walker : LevelControl::instance->man) {
            // The cast gives null for an empty reference as well as for a walker of another type,
            // so both are skipped.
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
    // The controller is looked up at each call and not at registration, since
    // GameManager::instance may be another object by then, such as a ChallengeManager. The handler
    // keeps the loop by reference, so the loop must outlive it.
    return [&loop, command = std::move(command)](const Arguments& args) {
        rr::AutomationReply error;
        GameManager* manager = Controller(loop, error);
        return manager == nullptr ? error : command(*manager, args);
    };
}

// What the hint shows: the car, its way (+1 forward, -1 back) and the road
// piece it joins, and the arrow; "shown" false while there is none.
nlohmann::json HintState() {
    const LevelHint* hint = LevelHint::instance;
    const rr::GameObject* car = hint != nullptr ? hint->Car() : nullptr;
    // Both a car and a move are needed; past this check the move can be dereferenced.
    if (car == nullptr || !hint->Move()) {
        return {{"shown", false}};
    }
    const SolveMove& move = *hint->Move();
    return {{"shown", true},
            {"car", car->Name()},
            {"path", car->Path()},
            {"direction", move.direction},
            {"side", move.side},
            {"arrow", hint->Arrow() != nullptr ? nlohmann::json(hint->Arrow()->Path()) : nlohmann::json()}};
}

} // namespace

void GameAutomation::Register(rr::AutomationServer& server, rr::FrameLoop& loop) {
    AdsAutomation::Register(server);
    HeartsAutomation::Register(server);
    ChallengeAutomation::Register(server);
    IconsAutomation::Register(server);
    TasksAutomation::Register(server);
    RaceAutomation::Register(server);
    // The challenge layout last started through challenge-start, for replays
    // and `state`; the commands share it and the server owns them.
    auto challenge = std::make_shared<int>(-1);

    // The two numbers are the fewest and the most arguments the command takes. Handlers copy the
    // shared pointer and not the number, so state sees the index set by a later challenge-start.
    server.Register("state", "state", 0, 0, WithController(loop, [challenge](GameManager&, const Arguments&) {
                        return rr::AutomationReply::Ok(State(*challenge));
                    }));

    server.Register("loading-skip", "loading-skip", 0, 0,
                    WithController(loop, [challenge](GameManager&, const Arguments&) {
                        if (CanvasManager::instance != nullptr) {
                            CanvasManager::instance->FinishLoading();
                        }
                        return rr::AutomationReply::Ok(State(*challenge));
                    }));

    // `hint show` presses the HUD's hint button; `hint` only answers.
    server.Register("hint", "hint [show]", 0, 1,
                    WithController(loop, [](GameManager&, const Arguments& args) {
                        // Any word but show is refused first. Without a CanvasManager, hint show
                        // presses nothing and just answers.
                        if (!args.empty() && args[0] != "show") {
                            return rr::AutomationReply::Error("hint: expected show, got " + args[0]);
                        }
                        if (!args.empty() && CanvasManager::instance != nullptr) {
                            CanvasManager::instance->ShowHint();
                        }
                        return rr::AutomationReply::Ok(HintState());
                    }));

    server.Register(
        "login", "login [close]", 0, 1,
        WithController(loop, [](GameManager&, const Arguments& args) { return LoginAutomation::Run(args); }));

    server.Register(
        "shop", "shop [open [car|man|envi|trail] | close | buy | ads | equip N]", 0, 2,
        WithController(loop, [](GameManager&, const Arguments& args) { return ShopAutomation::Run(args); }));

    // At most three words, as in count TYPE N; they are passed on to DailyAutomation::Run as they
    // came.
    server.Register(
        "daily", "daily [open|close|count TYPE N]", 0, 3,
        WithController(loop, [](GameManager&, const Arguments& args) { return DailyAutomation::Run(args); }));

    server.Register(
        "chest", "chest [open | close | roll | ads | claim | rate R|off]", 0, 2,
        WithController(loop, [](GameManager&, const Arguments& args) { return ChestAutomation::Run(args); }));

    server.Register("level-start", "level-start N (template index)", 1, 1,
                    WithController(loop, [challenge](GameManager& manager, const Arguments& args) {
                        rr::AutomationReply error;
                        // Without a pool the count is 0, so IndexArgument refuses the index and no
                        // level is started.
                        const std::size_t count =
                            ObjectPooling::instance != nullptr ? ObjectPooling::instance->levels.size() : 0;
                        const auto index = IndexArgument(args[0], count, "level-start", error);
                        if (!index) {
                            return error;
                        }
                        // Only after the argument has passed, so a bad index leaves the screens,
                        // the mode and the level alone.
                        ClearScreens();
                        manager.mode = GameManager::Mode::DEFAULT;
                        manager.StartLevel(*index);
                        return Answer(true, *challenge);
                    }));

    // What the win screen's "next" and the replay button do: a level start
    // chosen from the saved level. After a challenge, back to normal levels.
    server.Register("level-next", "level-next", 0, 0,
                    WithController(loop, [challenge](GameManager& manager, const Arguments&) {
                        ClearScreens();
                        // Set back before the build, so that after a challenge State reports the
                        // new level as a normal one.
                        manager.mode = GameManager::Mode::DEFAULT;
                        manager.InitLevel();
                        return Answer(true, *challenge);
                    }));

    server.Register(
        "level-replay", "level-replay", 0, 0,
        WithController(loop, [challenge](GameManager& manager, const Arguments&) {
            ClearScreens();
            // In challenge mode the layout from challenge-start is built again and the mode stays;
            // otherwise, or without a pool, the level comes from InitLevel as in level-next.
            if (manager.mode == GameManager::Mode::CHALLENGE && ObjectPooling::instance != nullptr) {
                return Answer(manager.BuildLevel(ObjectPooling::instance->GetChallenge(*challenge)),
                              *challenge);
            }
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
            // The index is stored before the build, so the answer and a later level-replay use the
            // new one: after challenge-start 4, level-replay builds layout 4 again.
            ClearScreens();
            manager.mode = GameManager::Mode::CHALLENGE;
            // Answer and State read GameManager::instance, so it has to be the controller the
            // layout is built on.
            GameManager::instance = &manager;
            // The pool needs no check here: without one the count is 0 and IndexArgument has
            // already refused the index. BuildLevel runs before the body of Answer, as its
            // argument, so the state describes the new level.
            return Answer(manager.BuildLevel(ObjectPooling::instance->GetChallenge(*index)), *challenge);
        }));
}
