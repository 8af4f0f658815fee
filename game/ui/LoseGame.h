#pragma once

// The lose screens and the HUD's replay and skip. A loss leaves the board in
// view for 2 s under the input block, then the lose screen opens and its
// retry button shows 3 s later. Lives on the canvas object beside
// CanvasManager, whose fields it uses.

#include "engine/timing/Behaviour.h"
#include "game/services/ShowResult.h"

class LoseGame : public rr::ComponentOf<LoseGame, rr::Behaviour> {
public:
    static constexpr float kBoardSeconds = 2.0f;
    static constexpr float kRetryDelay = 3.0f;

    void OpenLoseGame(bool isOpen);
    void OpenLoseChallenge(bool isOpen);
    // The same level again (the same challenge in challenge mode).
    void ReplayLevel();
    // Replay after a rewarded ad.
    void AdsReplayLevel();
    // The next level after a rewarded ad: no coins, no win recorded.
    void SkipLevel();
    void OnReplayAd(ShowResult result);
    void OnSkipAd(ShowResult result);

private:
    rr::Routine loseGame();
    rr::Routine loseChallenge();
    void Stop();

    rr::RoutineHandle mLoseIE;
};
