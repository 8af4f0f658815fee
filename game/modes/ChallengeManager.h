#pragma once

// The challenge mode: a list of MAX_CHALLENGE special levels, each bought
// once with coins, unlocked by the saved level and started for a heart, then
// played against a clock and a move limit. The first win pays coins (the
// price times the entry's factor) or one ticket; later wins pay the coins
// collected in the level.
//
// Design note. The controller is a second level-flow controller: it reuses
// the level build, car count, win sequence and environment of GameManager
// and becomes GameManager::instance when a challenge starts; closing the
// list after a challenge runs the next normal level on it. The clock is a
// tick sequence that shows the full time, then takes a second per tick; a
// tick that finds the time or the moves gone loses the challenge, and a tick
// that finds play paused ends the sequence, which SetIsPlay(true) starts
// again through the ChallengeClock door. Only one tick sequence runs at a
// time, so pausing and resuming never makes the clock run faster.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ChallengeClock.h"
#include "game/core/GameManager.h"
#include "game/modes/ChallengeScreens.h"
#include "game/modes/ScriptableChallengeDatas.h"

#include <string>

class Challenge;

class ChallengeManager : public rr::SceneSingleton<ChallengeManager, GameManager, rr::ClaimOn::FirstFrame>,
                         public ChallengeClock {
public:
    inline static ChallengeManager* instance = nullptr;
    static constexpr int MAX_CHALLENGE = 20;

    // The running challenge; time is seconds left, move drags left (it
    // reaches −1 with the drag past the limit).
    int challengeNum = -1;
    int prize = 0;
    int time = 1;
    int move = 1;

    rr::Ref<rr::Button> btnAddCoin;
    rr::Ref<rr::Button> btnAddTicket;
    rr::Ref<rr::Button> btnClose;
    rr::Ref<rr::Button> backgroundClose;
    rr::Ref<rr::Button> btnAddHeart;
    rr::Ref<rr::GameObject> challengeList;
    rr::Template itemChallenge;
    rr::Ref<rr::Text> timerText;
    rr::Ref<rr::Text> moveText;
    rr::Ref<rr::GameObject> condition;
    ScriptableChallengeDatas datas;
    rr::RoutineHandle countDownIE;
    rr::Ref<ChallengeScreens> challengeScreens;

    // Creation: the door of the clock. First frame: the buttons and the list.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitChallenge() override;
    void CountDown(bool isCount) override;
    void SetMove() override;
    void SetTextMove();
    bool CheckFailed() const;
    void DisplayTime(float timeToDisplay);
    int GetPrize() const;
    // The two claims of the win screen: coins, or (first win only) a ticket.
    void OpenChallenge();
    void OpenChallengeWithTicket();
    // Closes the list; after a challenge, back to a normal level.
    void CloseChallenge();
    void OpenCondition(bool isOpen);
    void SetChallenge(const Challenge& challenge);
    void CreateChallenge();
    void Init();
    void AddHeart();

    // The row of challenge n, or nullptr.
    Challenge* ItemAt(int n) const;
    // "{0:00}:{1:00}" of whole minutes and seconds, clamped at 0.
    static std::string ClockLabel(float timeToDisplay);

protected:
    void WinChallenge() override;

private:
    rr::Routine countDown();
    // The claim's common end: the win screen closes and the list reopens.
    void BackToList();
};
