/*
 * Runs the two timed lose sequences and the replay and skip actions, with or without an ad. Both
 * sequences share mLoseIE, and opening or closing a screen calls Stop first, so a new request
 * replaces the pending one. Ad requests pass through RequestAd, which hands the result to
 * OnReplayAd or OnSkipAd, and a finished ad ends in ReplayLevel.
 */
#include "game/ui/LoseGame.h"

#include "game/audio/MusicsManager.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/modes/ChallengeManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

namespace {

// Shows the loading overlay until the result arrives and hides it before the handler runs, so a
// dialog the handler opens is not under it. The callback holds screen by reference, so the
// LoseGame must outlive the ad.
void RequestAd(void (LoseGame::*handler)(ShowResult), LoseGame& screen) {
    ShowHide::Set(CanvasManager::instance->dialogLoadingAds, true);
    CanvasManager::ShowRewardedVideo("BuyCar", [&screen, handler](ShowResult result) {
        ShowHide::Set(CanvasManager::instance->dialogLoadingAds, false);
        (screen.*handler)(result);
    });
}

} // namespace

void LoseGame::Stop() {
    if (mLoseIE) {
        StopCoroutine(mLoseIE);
        mLoseIE = {};
    }
}

void LoseGame::OpenLoseGame(bool isOpen) {
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->InitSound();
    }
    GameManager* manager = GameManager::instance;
    // Challenge mode has its own lose screen, so callers can use OpenLoseGame for either mode.
    if (manager != nullptr && manager->mode == GameManager::Mode::CHALLENGE) {
        OpenLoseChallenge(isOpen);
        return;
    }
    Stop();
    CanvasManager& canvas = *CanvasManager::instance;
    if (isOpen) {
        if (manager != nullptr) {
            manager->StopTimeLevel(false);
        }
        mLoseIE = StartCoroutine(loseGame());
        return;
    }
    ShowHide::Set(canvas.groupBtn, true);
    ShowHide::Set(canvas.dialogLose, false);
    ShowHide::Set(canvas.background, false);
}

rr::Routine LoseGame::loseGame() {
    CanvasManager& canvas = *CanvasManager::instance;
    ShowHide::Set(canvas.groupBtn, true);
    ShowHide::Set(canvas.hidePanel, true);
    co_await rr::WaitForSeconds(kBoardSeconds);
    // Hidden before the dialog appears, so the button is not seen until kRetryDelay has passed, 5
    // s after the loss in all.
    ShowHide::Set(canvas.btnRetry, false);
    ShowHide::Set(canvas.dialogLose, true);
    ShowHide::Set(canvas.hidePanel, false);
    co_await rr::WaitForSeconds(kRetryDelay);
    ShowHide::Set(canvas.btnRetry, true);
    // The routine is over, so the handle is emptied and a later Stop finds nothing to cancel.
    mLoseIE = {};
}

void LoseGame::OpenLoseChallenge(bool isOpen) {
    Stop();
    CanvasManager& canvas = *CanvasManager::instance;
    if (isOpen) {
        mLoseIE = StartCoroutine(loseChallenge());
        return;
    }
    ShowHide::Set(canvas.groupBtn, true);
    ShowHide::Set(canvas.dialogLoseChallenge, false);
    ShowHide::Set(canvas.background, false);
}

// Same timing as loseGame, but the HUD buttons are hidden from the start and the delayed button is
// btnCancel.
rr::Routine LoseGame::loseChallenge() {
    CanvasManager& canvas = *CanvasManager::instance;
    ShowHide::Set(canvas.groupBtn, false);
    co_await rr::WaitForSeconds(kBoardSeconds);
    if (ChallengeManager* challenges = ChallengeManager::instance) {
        challenges->OpenCondition(false);
    }
    ShowHide::Set(canvas.btnCancel, false);
    ShowHide::Set(canvas.dialogLoseChallenge, true);
    co_await rr::WaitForSeconds(kRetryDelay);
    ShowHide::Set(canvas.btnCancel, true);
    mLoseIE = {};
}

// Closes both lose screens whatever the mode. Closing also cancels a sequence still waiting, so
// its dialog cannot open over the rebuilt level.
void LoseGame::ReplayLevel() {
    CanvasManager::SetAds("Gameplay");
    if (GameManager::instance != nullptr) {
        GameManager::instance->InitLevel();
    }
    OpenLoseGame(false);
    OpenLoseChallenge(false);
}

void LoseGame::AdsReplayLevel() {
    RequestAd(&LoseGame::OnReplayAd, *this);
}

// Skipped has no branch: an ad broken off leaves the lose screen as it was.
void LoseGame::OnReplayAd(ShowResult result) {
    if (result == ShowResult::Finished) {
        ReplayLevel();
    } else if (result == ShowResult::Failed) {
        CanvasManager::instance->OpenNoInternet(true);
    }
}

void LoseGame::SkipLevel() {
    RequestAd(&LoseGame::OnSkipAd, *this);
}

void LoseGame::OnSkipAd(ShowResult result) {
    if (result == ShowResult::Finished) {
        CanvasManager::SetAds("Gameplay");
        if (GameManager::instance != nullptr) {
            // The manager's level and DataGame's both go up before ReplayLevel calls InitLevel, so
            // a level of 7 is already 8 when the board is built.
            GameManager::instance->level += 1;
        }
        if (DataGame::instance != nullptr) {
            DataGame::instance->SetCurrentLevel(DataGame::instance->GetCurrentLevel() + 1);
        }
        ReplayLevel();
    } else if (result == ShowResult::Failed) {
        CanvasManager::instance->OpenNoInternet(true);
    }
}
