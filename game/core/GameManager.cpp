/*
 * Carries a level from choice to result. InitLevel picks a template index, StartLevel has
 * BuildLevel replace the old level object, then sets up the screens and starts the timer. Each
 * CarOut call moves countCars towards totalCars, and reaching it starts WinRoutine, which waits
 * out the effects and dialogs before it raises the saved level. The timer and the win sequence
 * outlive the call that starts them, so ClearLevel has to stop both before another level takes
 * over.
 */
#include "game/core/GameManager.h"

#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "game/audio/MusicsManager.h"
#include "game/common/SavedKeys.h"
#include "game/core/ChallengeClock.h"
#include "game/core/DataTask.h"
#include "game/core/HighContrast.h"
#include "game/core/LevelControl.h"
#include "game/core/LotSize.h"
#include "game/core/ObjectPooling.h"
#include "game/core/RaceStandings.h"
#include "game/core/ReadabilityOptions.h"
#include "game/core/TaskCounters.h"
#include "game/services/Analytics.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

rr::Preferences& Prefs() {
    return rr::Preferences::Shared();
}

// Equips a skin of one kind: owned first, then in use.
void Equip(std::string_view inUseKey, std::string_view ownedPrefix, int id) {
    Prefs().SetInt(std::string(ownedPrefix) + std::to_string(id), 1);
    Prefs().SetInt(inUseKey, id);
}

} // namespace

// The camera position is captured before any level start can move it, since InitLevel and FrameLot
// both change it later.
void GameManager::Start() {
    if (rr::Camera* camera = rr::Camera::Main()) {
        cameraPos = camera->GetTransform().Position();
    }
    mode = Mode::DEFAULT;
    if (LevelScreens* canvas = screens.Get()) {
        canvas->Loading();
        // The loading screen starts the first level when it ends; going on to InitLevel here would
        // build that level twice.
        return;
    }
    InitLevel();
}

void GameManager::InitLevel() {
    if (rr::Camera* camera = rr::Camera::Main()) {
        // FrameLot leaves the camera alone for a lot whose size it cannot find. Without this reset
        // such a level would be seen from wherever the previous one left the camera.
        camera->GetTransform().SetPosition(cameraPos);
    }
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->InitSound();
    }
    if (mode == Mode::CHALLENGE) {
        InitChallenge();
        return;
    }
    StartLevel(ChooseLevel());
}

int GameManager::ChooseLevel() const {
    // The saved level is never negative nor near the int limit, so the sum
    // below cannot overflow.
    const int saved = DataGame::kSavedLevel.Read();
    // Past the last template (template 70 won or skipped) the next level is a
    // random one; the level after that resumes the order from the saved level.
    const int draw = level < MAX_LEVEL ? 0 : rr::Random::Range(0, MAX_LEVEL);
    // Saved level 75 gives template 4, as 75 % 71. After template 70 is won, level is 71: with 71
    // saved and a draw of 30 the result is 101 % 71 = 30. StartLevel then stores 30 in level, so
    // the following win leaves 31 there, the draw is 0 again, and saved level 72 gives template 1.
    return (saved + draw) % MAX_LEVEL;
}

void GameManager::StartLevel(int index) {
    // Takes the role of current controller back in case another one, such as a challenge, has held
    // it since the first frame.
    instance = this;
    level = index;
    if (LevelControl::instance != nullptr) {
        // LevelControl needs the index before BuildLevel runs, because BuildLevel calls its
        // SetUpLevel.
        LevelControl::instance->SetLevel(level);
    }
    if (ObjectPooling::instance == nullptr) {
        rr::Log::Error("GameManager: no ObjectPooling in the scene; level " + std::to_string(index) +
                       " not built");
        return;
    }
    if (!BuildLevel(ObjectPooling::instance->GetLevel(index))) {
        // Leaving here keeps the timer and the level-start report from running for a level that
        // does not exist.
        return;
    }
    InitScreens();
    TimeLevel();
    if (!rr::NetworkReachability::IsReachable()) {
        rr::Log::Warning("Error. Check internet connection!");
        if (LevelScreens* canvas = screens.Get()) {
            canvas->OpenCheckInternet(true);
        }
    }
}

LevelScreens* GameManager::ActiveScreens() {
    return instance != nullptr ? instance->screens.Get() : nullptr;
}

void GameManager::InitScreens() {
    LevelScreens* canvas = screens.Get();
    if (canvas == nullptr) {
        return;
    }
    // The hand shows the first car of the very first level only.
    rr::GameObject* carsObject = cars.Get();
    // The child count is tested before GetChild(0) is reached, so a level with no cars passes null
    // and the hand has no car to show.
    const bool firstLevel =
        DataGame::CURRENT_LEVEL == 0 && carsObject != nullptr && carsObject->GetTransform().ChildCount() > 0;
    canvas->ShowTutor(firstLevel ? &carsObject->GetTransform().GetChild(0).GetGameObject() : nullptr);
    canvas->SetLevelButtons(true, DataGame::CURRENT_LEVEL > 4);
    // Offered from level 5 on, at every level start, until the saved flag is no longer 0.
    canvas->ShowTutorMiniGame(DataGame::CURRENT_LEVEL >= 5 && Prefs().GetInt(SavedKeys::TUTOR_MINIGAME) == 0);
    canvas->setTextLevel("Level " + std::to_string(DataGame::kSavedLevel.Read()));
}

// The win sequence must stop first. It sleeps for seconds at a time, and if left running it would
// wake during the next level, raise the saved level and open the win screen there. StopTimer is
// used rather than StopTimeLevel so that dropping a level reports neither a win nor a loss.
void GameManager::ClearLevel() {
    if (mWinIE) {
        StopCoroutine(mWinIE);
        mWinIE = {};
    }
    mWinStage = WinStage::None;
    StopTimer();
    if (rr::GameObject* previous = curLevel.Get()) {
        previous->GetScene().Destroy(*previous);
    }
    curLevel.Reset();
}

bool GameManager::BuildLevel(const rr::Template& source) {
    ClearLevel();
    // References and counts are emptied before the template is checked, so a failed build leaves
    // nothing pointing at the destroyed level.
    cars.Reset();
    map.Reset();
    envi.Reset();
    eventDeco.Reset();
    totalCars = 0;
    countCars = 0;
    levelCoin = 0;
    // While the login calendar is up it holds play; it resumes play itself.
    if (!screens || !screens->IsLoginOpen()) {
        isPlay = true;
    }
    isLose = false;

    if (!source.IsValid()) {
        rr::Log::Error("GameManager: no level template to build");
        return false;
    }
    const rr::TemplateNode& root = source.Root();
    // Later steps rely on both tests: the map is taken as the first child without a further check,
    // and the result of Find("Cars") is dereferenced directly.
    if (root.children.empty() || root.Find("Cars") == nullptr) {
        rr::Log::Error("GameManager: level template '" + root.name + "' lacks its map or its \"Cars\" node");
        return false;
    }

    // Before the cars wake: they take their depth from the camera as it stands.
    FrameLot(root);
    rr::GameObject& built = GetGameObject().GetScene().Instantiate(source, nullptr);
    built.SetName(std::string(kLevelName));
    // Set before LevelControl runs its setup, so code called from there already finds the new
    // level.
    curLevel = built;
    if (LevelControl::instance != nullptr) {
        LevelControl::instance->SetCurLevel(&built);
        LevelControl::instance->SetUpLevel();
    }

    rr::Transform& levelTransform = built.GetTransform();
    rr::GameObject& carsObject = levelTransform.Find("Cars")->GetGameObject();
    cars = carsObject;
    totalCars = static_cast<int>(carsObject.GetTransform().ChildCount());
    countCars = 0;
    rr::GameObject& mapObject = levelTransform.GetChild(0).GetGameObject();
    map = mapObject;
    // The template's own decorations become envi only so that InitEnvi can take their position and
    // then replace them with the skin in use.
    if (rr::Transform* decorations = levelTransform.Find(mapObject.Name() + "/Decorations")) {
        envi = decorations->GetGameObject();
    }
    InitEnvi();
    return true;
}

// Finds the camera distance by bisection. The corners of the area that must show are computed
// once, then the camera is tried at different distances along a fixed ray until they just fit the
// band. A lot 6 cells wide spans x from -6.9 to 4.9, so its middle lies at -1, shifted towards the
// exit.
void GameManager::FrameLot(const rr::TemplateNode& level) {
    rr::Camera* camera = rr::Camera::Main();
    const LotSize* size = level.children.empty() ? nullptr : FindLotSize(level.children.front()->name);
    if (camera == nullptr || size == nullptr) {
        return;
    }
    // What must show, in the level's cells: the ring's outer edge round the
    // lot and, on the left, the exit barrier.
    constexpr float kRing = 1.9f;
    constexpr float kExit = 3.9f;
    const float halfX = static_cast<float>(size->columns) * 0.5f;
    const float halfZ = static_cast<float>(size->rows) * 0.5f;
    std::array<glm::vec3, 4> corners{};
    const glm::vec2 xs{-halfX - kExit, halfX + kRing};
    const glm::vec2 zs{-halfZ - kRing, halfZ + kRing};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Bit 0 of the index picks the x side and the upper half picks the z side. Corners 0 and 3
        // are therefore diagonal opposites, and their average is the centre.
        const glm::vec3 local{i % 2 == 0 ? xs.x : xs.y, 0.0f, i < 2 ? zs.x : zs.y};
        // The level is built without a parent, so its local scale, rotation and position already
        // give world coordinates.
        corners[i] = level.localPosition + level.localRotation * (level.localScale * local);
    }
    const glm::vec3 middle = (corners[0] + corners[3]) * 0.5f;

    rr::Transform& eye = camera->GetTransform();
    // Aims through the centre of the band, at height 0.4625, rather than the centre of the screen.
    // Only the direction is kept, so the depth of 10 does not affect the result.
    const glm::vec3 through = camera->ViewportToWorldPoint({0.5f, (kBandBottom + kBandTop) * 0.5f, 10.0f});
    const glm::vec3 ray = glm::normalize(through - eye.Position());
    // Moves the camera as a side effect of the test. The depth check rejects corners behind the
    // camera, which could otherwise project into the band.
    const auto fits = [&](float distance) {
        eye.SetPosition(middle - ray * distance);
        return std::all_of(corners.begin(), corners.end(), [&](glm::vec3 corner) {
            const glm::vec3 at = camera->WorldToViewportPoint(corner);
            return at.z > 0.0f && at.x >= kBandLeft && at.x <= kBandRight && at.y >= kBandBottom &&
                   at.y <= kBandTop;
        });
    };
    // The nearest distance that still fits: everything shows, as large as it can.
    float near = 1.0f;
    float far = 200.0f;
    // Moving back shrinks the picture, so a distance that fits lowers far and one that does not
    // raises near. Forty halvings of the 199-unit range go beyond float precision. If nothing
    // fits, far stays at 200.
    for (int step = 0; step < 40; ++step) {
        const float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    // The last probe may have left the camera at a distance that does not fit. This call is made
    // for its move to far, and its result is not needed.
    fits(far);
}

void GameManager::InitEnvi() {
    rr::GameObject* mapObject = map.Get();
    if (mapObject == nullptr) {
        return;
    }
    rr::Transform& mapTransform = mapObject->GetTransform();
    glm::vec3 position = mapTransform.Position();
    if (rr::GameObject* old = envi.Get()) {
        // Read before the old decorations are destroyed, so the new ones stand exactly where they
        // stood. Without old ones the map's own position serves.
        position = old->GetTransform().Position();
        old->GetScene().Destroy(*old);
    }
    envi.Reset();
    eventDeco.Reset();

    rr::Template decorations;
    if (ObjectPooling::instance != nullptr) {
        decorations = ObjectPooling::instance->GetEnvi(mapObject->Name(), Prefs().GetInt(SavedKeys::ENVI));
    }
    if (!decorations.IsValid()) {
        rr::Log::Warning("GameManager: no decorations for the lot '" + mapObject->Name() + "'");
        return;
    }
    rr::GameObject& copy =
        GetGameObject().GetScene().Instantiate(decorations, &mapTransform, position, mapTransform.Rotation());
    copy.SetName("Decorations");
    envi = copy;
    // Each copy comes from the template in its normal colours, so the recolouring has to be
    // repeated after every swap.
    if (ReadabilityOptions::highContrast) {
        HighContrast::RecolourWorld(copy);
    }

    rr::Transform* event = copy.GetTransform().Find("Event");
    if (event == nullptr) {
        return;
    }
    eventDeco = event->GetGameObject();
    const int season = Prefs().GetInt(DataGame::EVENT_DECORATION);
    if (season <= 0) {
        return;
    }
    // Seasons count from 1 and children from 0: season 1 shows child 0, and with three groups
    // season 4 is refused. Zero and negative values have already returned, so the cast cannot turn
    // them into huge indexes.
    if (static_cast<std::size_t>(season) > event->ChildCount()) {
        rr::Log::Warning("GameManager: the decorations of '" + mapObject->Name() +
                         "' have no seasonal group " + std::to_string(season));
        return;
    }
    event->GetChild(static_cast<std::size_t>(season - 1)).GetGameObject().SetActive(true);
}

void GameManager::CarOut() {
    countCars += 1;
    if (TaskCounters* board = TaskCounters::board.Get()) {
        board->SetProgressFreeCar();
    }
    CheckWin();
}

void GameManager::CheckWin() {
    // A lost level does not turn into a win, even if its last car still gets out.
    if (countCars >= totalCars && !isLose) {
        mWinIE = StartCoroutine(WinRoutine());
    }
}

rr::Routine GameManager::WinRoutine() {
    mWinStage = WinStage::Waiting;
    // Stopping the timer first keeps the waits below out of the reported time.
    StopTimeLevel(true);
    rr::Log::Info("Win");
    if (LevelScreens* canvas = screens.Get()) {
        canvas->ShowGroupBtn(false);
        canvas->PlayWinEff();
    }
    co_await rr::WaitForSeconds(3.0f);
    if (RaceStandings* race = RaceStandings::current; race != nullptr && race->IsRunning()) {
        race->SetRunnerRank(-1);
        // The board slides in, shows the new standings and slides out again.
        co_await rr::WaitForSeconds(kRaceBoardSeconds);
    }
    // A dialog opened meanwhile, or the race prize, holds the win screen back.
    co_await rr::WaitUntil([this] { return isPlay && !(screens && screens->IsRacePrizeOpen()); });
    if (mode == Mode::DEFAULT) {
        // May reach MAX_LEVEL, which is how ChooseLevel knows that the last template has been
        // played.
        level += 1;
        // At the ceiling the saved level stays there.
        const SavedInt& saved = DataGame::kSavedLevel;
        const int reached = std::min(saved.Read() + 1, saved.max);
        saved.Write(reached);
        DataGame::CURRENT_LEVEL = reached;
        if (TaskCounters* board = TaskCounters::board.Get()) {
            board->SetProgressLevelTask();
        }
        if (DataTask::instance != nullptr) {
            DataTask::instance->SetDailyProgress(DailyTaskType::LEVEL, 1);
        }
        if (LevelScreens* canvas = screens.Get()) {
            canvas->OpenWinGame(true);
        }
    } else {
        WinChallenge();
    }
    mWinStage = WinStage::Done;
    mWinIE = {};
}

void GameManager::AddCoin(int _coin) {
    if (LevelScreens* canvas = screens.Get()) {
        canvas->AddCoin(_coin);
    }
}

void GameManager::StopTimeLevel(bool isWin) {
    StopTimer();
    // The win is reported before "LEVEL" is raised: it names the level just won.
    if (isWin) {
        Analytics::LogLevelWin(DataGame::CURRENT_LEVEL, static_cast<float>(time));
    } else {
        Analytics::LogLevelLose(DataGame::CURRENT_LEVEL, static_cast<float>(time));
    }
}

// Clearing the handle makes a repeated call harmless, as when ClearLevel follows a StopTimeLevel
// that already ended the timer.
void GameManager::StopTimer() {
    if (timeLevelIE) {
        StopCoroutine(timeLevelIE);
        timeLevelIE = {};
    }
}

void GameManager::TimeLevel() {
    // A restart is no loss: only the timer stops, nothing is reported.
    StopTimer();
    timeLevelIE = StartCoroutine(TimeLevelRoutine());
}

rr::Routine GameManager::TimeLevelRoutine() {
    Analytics::LogLevelStart(DataGame::CURRENT_LEVEL);
    time = 0;
    // Runs until StopTimer ends it. Seconds are added after each full wait, so a level ended after
    // 59.9 seconds counts 59.
    for (;;) {
        co_await rr::WaitForSeconds(1.0f);
        time += 1;
    }
}

void GameManager::SetIsPlay(bool _isPlay) {
    isPlay = _isPlay;
    // Resuming play also restarts the challenge countdown; pausing does not touch the clock here.
    if (_isPlay && ChallengeClock::current != nullptr) {
        ChallengeClock::current->CountDown(true);
    }
}

void GameManager::SetIsLose(bool _isLose) {
    isLose = _isLose;
    // Lifting a loss brings the normal sound back. BuildLevel clears isLose directly and so skips
    // this, InitLevel having already done it.
    if (!_isLose && MusicsManager::instance != nullptr) {
        MusicsManager::instance->InitSound();
    }
}

void GameManager::SetCarsCollide() {
    rr::GameObject* carsObject = cars.Get();
    if (carsObject == nullptr) {
        return;
    }
    for (const auto& car : carsObject->Children()) {
        if (auto* volume = car->GetComponent<rr::BoxCollider>()) {
            volume->isTrigger = false;
        }
        if (rr::Transform* center = car->GetTransform().Find("Center")) {
            center->GetGameObject().SetActive(false);
        }
    }
}

float GameManager::CameraOffset(int level) {
    static constexpr std::array<float, 8> kOffsets = {10.0f, 4.0f, 7.0f, 12.0f, 10.0f, 5.0f, -3.0f, 10.0f};
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // Indexes from 8 up have no offset.
    if (level < 0 || static_cast<std::size_t>(level) >= kOffsets.size()) {
        return 0.0f;
    }
    return kOffsets[static_cast<std::size_t>(level)];
}

void GameManager::SetCamera() {
    rr::Camera* camera = rr::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    rr::Transform& transform = camera->GetTransform();
    // The move is relative to where the camera stands, so calling this twice at level 0 goes
    // forward 20 units, not 10. The offset of -3 at level 6 moves it back.
    transform.SetPosition(transform.Position() + transform.Forward() * CameraOffset(level));
}

void GameManager::SetCurrentCar(int id) {
    Equip(SavedKeys::CAR, SavedKeys::CAR_OWNED_PREFIX, id);
}

void GameManager::SetCurrentMan(int id) {
    Equip(SavedKeys::MAN, SavedKeys::MAN_OWNED_PREFIX, id);
}

void GameManager::SetCurrentTrail(int id) {
    Equip(SavedKeys::TRAIL, SavedKeys::TRAIL_OWNED_PREFIX, id);
}

// The lot keeps its present decorations until InitEnvi runs, either called directly or as part of
// the next build.
void GameManager::SetCurrentEnvi(int id) {
    Equip(SavedKeys::ENVI, SavedKeys::ENVI_OWNED_PREFIX, id);
}
