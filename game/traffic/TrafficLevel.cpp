/*
 * Forwards calls from the traffic to the game's managers and hands back their answers. Managers
 * are looked up at the time of the call and not kept, so a level or manager that comes or goes
 * between frames is picked up by the next call. A loss takes two calls, Lose() to settle the state
 * and then OpenLoseGame() for the screen. Car, trail and man templates follow the skin that
 * DataGame reports at that moment.
 */
#include "game/traffic/TrafficLevel.h"

#include "engine/app/ApplicationSettings.h"
#include "engine/scene/GameObject.h"
#include "game/audio/MusicsManager.h"
#include "game/core/ChallengeClock.h"
#include "game/core/DataGame.h"
#include "game/core/DataTask.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/core/TaskCounters.h"

namespace TrafficLevel {

namespace {

// Null without a manager and also when `curLevel` is empty; ScaleX() and Yaw() cover both cases
// with one test.
const rr::GameObject* Level() {
    return GameManager::instance != nullptr ? GameManager::instance->curLevel.Get() : nullptr;
}

LevelScreens* Screens() {
    return GameManager::instance != nullptr ? GameManager::instance->screens.Get() : nullptr;
}

} // namespace

float TargetFrameRate() {
    return static_cast<float>(rr::ApplicationSettings::TargetFrameRate());
}

bool IsPlay() {
    return GameManager::instance == nullptr || GameManager::instance->GetIsPlay();
}

bool IsLose() {
    return GameManager::instance != nullptr && GameManager::instance->GetIsLose();
}

float ScaleX() {
    const rr::GameObject* level = Level();
    return level != nullptr ? level->GetTransform().LossyScale().x : 1.0f;
}

float Yaw() {
    const rr::GameObject* level = Level();
    return level != nullptr ? level->GetTransform().EulerAngles().y : 0.0f;
}

void AddCarCoin(int coin) {
    if (GameManager::instance != nullptr) {
        GameManager::instance->AddCarCoin(coin);
    }
}

void CarOut() {
    if (GameManager::instance != nullptr) {
        GameManager::instance->CarOut();
    }
}

// The lost flag is set before play is switched off, so code that runs on the pause can already see
// the loss. LevelControl has its own check, so the pedestrians are frozen even without a
// GameManager.
void Lose() {
    if (GameManager::instance != nullptr) {
        GameManager::instance->SetIsLose(true);
        GameManager::instance->SetIsPlay(false);
    }
    if (LevelControl::instance != nullptr) {
        LevelControl::instance->SetManEnd();
    }
    if (GameManager::instance != nullptr) {
        GameManager::instance->SetCarsCollide();
    }
}

void OpenLoseGame() {
    if (LevelScreens* screens = Screens()) {
        screens->OpenLoseGame(true);
    }
}

void OpenCheckInternet() {
    if (LevelScreens* screens = Screens()) {
        screens->OpenCheckInternet(true);
    }
}

void StopTutor() {
    LevelScreens* screens = Screens();
    // Levels are counted from 0, so this is the first one. Without DataGame the level is unknown
    // and the hand is left as it is.
    if (screens != nullptr && DataGame::instance != nullptr && DataGame::instance->GetCurrentLevel() == 0) {
        screens->StopTutor();
    }
}

void SpendMove() {
    const GameManager* manager = GameManager::instance;
    // Outside a challenge, or when no challenge clock exists, a drag costs nothing.
    if (manager != nullptr && manager->mode == GameManager::Mode::CHALLENGE &&
        ChallengeClock::current != nullptr) {
        ChallengeClock::current->SetMove();
    }
}

namespace {

// Passes 1 for each event, so callers must call once per bump or hit.
void CountDaily(DailyTaskType type) {
    if (DataTask::instance != nullptr) {
        DataTask::instance->SetDailyProgress(type, 1);
    }
}

} // namespace

// Board and daily tasks are reported independently: a missing board does not hold back the daily
// report.
void CountCarBump(Counted counted) {
    if (TaskCounters* board = TaskCounters::board.Get()) {
        board->SetProgressCarBump();
    }
    if (counted == Counted::BoardAndDaily) {
        CountDaily(DailyTaskType::CARS_BUMP);
    }
}

void CountObstacleBump() {
    if (TaskCounters* board = TaskCounters::board.Get()) {
        board->SetProgressObstacleTask();
    }
    CountDaily(DailyTaskType::OBS_BUMP);
}

void CountHitPeople() {
    CountDaily(DailyTaskType::HIT_PEOPLE);
}

void CountFreeLongCar() {
    CountDaily(DailyTaskType::FREE_LONG_CARS);
}

namespace {

// One skin number serves all three car lengths, so they change together. Without DataGame it is 0,
// and the pool is still asked for that skin.
int CurrentCar() {
    return DataGame::instance != nullptr ? DataGame::instance->GetCurrentCar() : 0;
}

} // namespace

rr::Template ShortCar() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetShortCar(CurrentCar())
                                              : rr::Template();
}

rr::Template MediumCar() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetMediumCar(CurrentCar())
                                              : rr::Template();
}

rr::Template LongCar() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetLongCar(CurrentCar())
                                              : rr::Template();
}

rr::Template Trail() {
    if (ObjectPooling::instance == nullptr) {
        return {};
    }
    const int trail = DataGame::instance != nullptr ? DataGame::instance->GetCurrentTrail() : 0;
    return ObjectPooling::instance->GetTrail(trail);
}

rr::Template Coin() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetCoin() : rr::Template();
}

rr::Template Bump() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetBump() : rr::Template();
}

rr::Template Crash() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetCrash() : rr::Template();
}

// Man() picks the body by this number and ManMove::AnimWalk() builds its clip name from it. After
// a skin change the body must be replaced too, or clip and body come from different skins.
int CurrentMan() {
    return DataGame::instance != nullptr ? DataGame::instance->GetCurrentMan() : 0;
}

rr::Template Man() {
    return ObjectPooling::instance != nullptr ? ObjectPooling::instance->GetMan(CurrentMan())
                                              : rr::Template();
}

void PlayHorn() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayHorn();
    }
}

void PlayLose() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayLose();
    }
}

// Goes to the sound manager only; cars that leave are reported through CarOut(). RoadControl sends
// true just before it asks for the coin sound.
void SetCarCount(bool isIncrease) {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->SetCarCount(isIncrease);
    }
}

void PlayCoinSound() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayCoin();
    }
}

void PlayCarDrift() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayCarDrift();
    }
}

// RoadControl calls this on each contact with a car, even on a piece that has already turned it,
// so repeated calls are normal.
void PlayCarMove() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayCarMove();
    }
}

void StopCarMove() {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->StopCarMove();
    }
}

} // namespace TrafficLevel
