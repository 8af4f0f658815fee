#pragma once

// The race: the player against four bots over ordinary levels, for a heart.
// Every won level moves the player one step up a ladder of MAX_LEVEL steps
// and each bot to the step its profile gives for that point of the race; the
// race ends as soon as a runner stands on the last step. First place wins a
// skin the player does not own yet, the other places coins.
//
// Design note. The bots do not race in time: a bot's step is read from its
// profile by the player's step, so lost levels move nobody and a race has no
// clock. The profiles alone decide whether a bot can finish before the player
// (the player always wins a tie for a place). The board stays up for the
// whole race; after each win its track panel slides into view, the runners
// move to their new steps, and it slides back. The level flow reaches the
// race through the RaceStandings door, the race the screens through
// RaceScreens.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/RaceStandings.h"
#include "game/meta/ChestItem.h"
#include "game/modes/RaceScreens.h"
#include "game/modes/Runner.h"
#include "game/modes/ScriptableRushModeDatas.h"

#include <array>
#include <string>
#include <vector>

class RushModeManager : public rr::SceneSingleton<RushModeManager, rr::Behaviour>, public RaceStandings {
public:
    enum class RacePrize { COIN = 0, SKIN = 1 };

    inline static RushModeManager* instance = nullptr;
    static constexpr int MAX_LEVEL = 15;
    static constexpr int kBots = 4;
    static constexpr const char* kPlayerName = "Player";
    static constexpr float kSlideSeconds = 1.0f;
    // From the start of the slide in to the start of the slide out.
    static constexpr float kBoardSeconds = 3.0f;
    static constexpr float kRunnerSeconds = 1.0f;
    static constexpr float kLightTurnSeconds = 3.0f;

    RacePrize racePrize = RacePrize::COIN;
    rr::Ref<rr::RectTransform> runnersParent; // the track; its width spans the steps
    rr::Ref<rr::GameObject> dialogRace;       // the panel that slides in after a win
    rr::Ref<Runner> player;
    std::array<rr::Ref<Runner>, kBots> bots;
    ScriptableRushModeDatas datas;
    std::vector<ScriptableRushModeData> botLevel; // the drawn profiles, in the order of bots
    int curLevel = 0;
    rr::Ref<rr::Text> textLevel;
    // The board's list under the track: row r-1 names place r, beside a dot
    // in the colour of that runner's icon.
    std::array<rr::Ref<rr::Text>, kBots + 1> standings;
    std::array<rr::Ref<rr::Image>, kBots + 1> standingDots;
    rr::Ref<rr::GameObject> prizeLight;
    // The prize dialog: medal i is shown for places 1, 2 and 3-5.
    std::array<rr::Ref<rr::GameObject>, 3> medals;
    rr::Ref<rr::Text> textRank;
    rr::Ref<rr::Text> textClaim;
    rr::Ref<rr::Image> prizeImage;
    rr::Ref<ChestItem> itemPrize;
    rr::Ref<rr::Button> btnClaim;
    rr::Ref<RaceScreens> raceScreens;

    // Creation: the door of the standings. First frame: the claim button.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsRunning() const override;
    void SetRunnerRank(int level) override;

    // Draws four distinct bots for a new race.
    void Init();
    void SetRunnerPosition(Runner& runner);
    // The leader drawn last, on top.
    void SetChildren();
    // The list under the track, by place: "2nd   Lily   5".
    void ShowStandings();
    // The first bot with rank, else the player.
    Runner* FindRunner(int rank) const;
    // The player on the last step, else the first bot there, else nullptr.
    Runner* FindWinner() const;
    void EndRace();
    void GetRandomSkin();
    static int GetPlayerPrize(int rank);
    // The claim: the skin or the coins, then the race is over.
    void GetPrize();
    // Every runner back at the start at once.
    void DeleteRace();
    void RotateLight(bool isRotate);
    // The heart spend of a race start; after the heart's beat the race is set up.
    void LoseHeart();

    // The standings update runs (the board is sliding or in view).
    bool IsUpdating() const { return static_cast<bool>(mRankIE); }
    // Each bot to the step its profile gives for the player's step curLevel.
    void MoveBots();
    // Places all five: the lowest steps take the highest place numbers; on
    // one step earlier bots place behind later ones and the player ahead of
    // every bot. A runner off the ladder keeps its place and position.
    void RankRunners();

private:
    rr::Routine setRunnerRank(int level);
    // Ends a running standings update with the panel back at rest.
    void StopRankUpdate();
    void PlaceRunner(Runner& runner, int& place);
    std::vector<Runner*> Bots() const;

    rr::RoutineHandle mRankIE;
    glm::vec3 mParked{0.0f}; // where the panel rests, from the update's start
};
