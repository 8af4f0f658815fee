#pragma once

// Runs one level at a time: picks the template from the saved level, builds
// it, dresses the lot with the environment skin in use, hands it to the level
// scripts, counts the cars out, decides the win, times the level and keeps the
// level's coin pot. isPlay (no dialog holds the game) and isLose (the level is
// lost) are the two flags the rest of the game consults.
//
// Design note. `instance` is the controller of the level in play; the
// challenge controller specialises this class (SceneSingleton<ChallengeManager,
// GameManager>) and takes that role for challenges. The level object is a
// root object named "Level", so its cars sit at "Level/Cars/<name>"; the
// level it replaces is no longer found by path once it is destroyed, even
// before the end of the frame frees it. The level timer and the win sequence are routines on
// this component.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/timing/Behaviour.h"
#include "game/core/DataGame.h"
#include "game/core/LevelScreens.h"

#include <glm/glm.hpp>
#include <string_view>

class GameManager : public rr::SceneSingleton<GameManager, rr::Behaviour, rr::ClaimOn::FirstFrame> {
public:
    enum class Mode { DEFAULT = 0, CHALLENGE = 1 };
    // Where the win sequence stands for the level in play; for automation
    // and tests, the game itself follows isPlay and the dialogs.
    enum class WinStage { None, Waiting, Done };

    // Name of the level object in play, a root object.
    static constexpr std::string_view kLevelName = "Level";
    // Number of level templates played in turn.
    static constexpr int MAX_LEVEL = 71;
    // How long a won level waits on the race board before its win screen.
    static constexpr float kRaceBoardSeconds = 4.5f;

    // The controller of the level in play; set on the first frame and by every
    // normal InitLevel; cleared when that controller is destroyed.
    inline static GameManager* instance = nullptr;
    // The main camera's position on the first frame; every level start moves
    // the camera back there.
    inline static glm::vec3 cameraPos{0.0f};

    rr::Ref<rr::GameObject> cars; // the level's "Cars": one child per car
    rr::Ref<rr::GameObject> map;  // the lot, the level's first child, named by size
    rr::Ref<rr::GameObject> envi; // the map's "Decorations"
    int totalCars = 0;
    int countCars = 0;
    // The level in play; its world scale is the scale car motion uses.
    rr::Ref<rr::GameObject> curLevel;
    // Template index in play; one past it after a win, so it may reach MAX_LEVEL.
    int level = 0;
    int levelCoin = 0;
    bool isLose = false;
    bool isPlay = false;
    rr::Ref<rr::GameObject> eventDeco; // the decorations' "Event" group, or none
    Mode mode = Mode::DEFAULT;
    int time = 0; // whole seconds since the level started
    rr::RoutineHandle timeLevelIE;
    // The screen controller, set by the scene; none in bare scenes.
    rr::Ref<LevelScreens> screens;

    // The screen controller of the game in play, or none (no game, or a bare
    // scene).
    static LevelScreens* ActiveScreens();

    // First frame: becomes instance, captures cameraPos, normal mode, and
    // starts the loading screen, which starts the first level when it ends
    // (at once, without screens).
    void Start() override;

    // Builds and starts the level chosen from the saved "LEVEL" (in challenge
    // mode only the camera is reset: the challenge controller builds those).
    // Needs ObjectPooling and LevelControl; a template that cannot be built
    // logs and leaves no level in play.
    void InitLevel();
    // Loads and starts the challenge in play; InitLevel runs it in challenge
    // mode, so a replay restarts the same challenge. The plain controller
    // has none to load.
    virtual void InitChallenge() {}
    // The build of InitLevel with a given template index (0 to MAX_LEVEL-1):
    // destroys the level in play, then builds, dresses and times the new one.
    void StartLevel(int index);
    // The part of a level start that both modes share: destroys the level in
    // play, empties the pot, clears isLose, sets isPlay, builds source as
    // "Level", hands it to LevelControl, counts its cars and dresses its map.
    // Returns false (logged) when source is not a buildable level.
    bool BuildLevel(const rr::Template& source);
    // Ends the level in play without a result: its win sequence and timer
    // stop and its object goes (a challenge taking over from a normal level).
    void ClearLevel();
    // Replaces the decorations with the environment skin in use, in place,
    // and shows the seasonal decoration; also called when a skin is chosen.
    void InitEnvi();

    // A car has left the lot: counts it and starts the win with the last one.
    void CarOut();
    // The win test of CarOut alone: all cars out and not lost.
    void CheckWin();
    // Stops the level timer and reports the result: the win (isWin) or the
    // loss, with the saved level and the seconds counted.
    void StopTimeLevel(bool isWin);
    // Stops the running level timer, if any, and starts a new one at 0 s.
    void TimeLevel();

    void SetIsPlay(bool _isPlay);
    bool GetIsPlay() const { return isPlay; }
    void SetIsLose(bool _isLose);
    bool GetIsLose() const { return isLose; }
    // After a pedestrian hit: every car's trigger becomes solid and its
    // "Center" is deactivated, so the road stops reacting to it.
    void SetCarsCollide();

    void AddCarCoin(int _coin) { levelCoin += _coin; }
    // Pays coins through the HUD counter and its fly-in.
    void AddCoin(int _coin);
    int GetLevelCoin() const { return levelCoin; }
    int GetLevel() const { return level; }
    void SetLevel(int _level) { level = _level; }
    rr::GameObject* GetMap() const { return map.Get(); }
    rr::GameObject* GetEnvi() const { return envi.Get(); }

    // Frames the lot in play: keeps the camera's angle and slides it along
    // one view ray until the lot, its ring and the exit barrier just fill the
    // band of the screen between the HUD rows, on any screen shape.
    void FrameLot(const rr::TemplateNode& level);
    // The band, in viewport fractions (0 bottom/left, 1 top/right).
    static constexpr float kBandLeft = 0.03f;
    static constexpr float kBandRight = 0.97f;
    static constexpr float kBandBottom = 0.225f;
    static constexpr float kBandTop = 0.70f;

    // Moves the main camera along its forward axis by the offset of `level`.
    void SetCamera();
    // The forward offset SetCamera uses for a template index (0 for most).
    static float CameraOffset(int level);

    // Equip a skin: ownership key ← 1, then the in-use key ← id. Nothing in
    // the scene is rebuilt.
    void SetCurrentCar(int id);
    void SetCurrentMan(int id);
    void SetCurrentTrail(int id);
    void SetCurrentEnvi(int id);

    WinStage GetWinStage() const { return mWinStage; }

protected:
    // The last step of a challenge's win sequence: the challenge win screen.
    // The plain controller only marks the sequence done.
    virtual void WinChallenge() {}

private:
    // Reports the level start, then counts whole seconds.
    rr::Routine TimeLevelRoutine();
    // Stops the level timer alone, reporting nothing.
    void StopTimer();
    rr::Routine WinRoutine();
    // The next template index from the saved level and the one left in `level`.
    int ChooseLevel() const;
    // The HUD of a level start: tutorials, buttons, label, the connection check.
    void InitScreens();

    WinStage mWinStage = WinStage::None;
    rr::RoutineHandle mWinIE;
};
