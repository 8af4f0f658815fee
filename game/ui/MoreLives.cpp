/*
 * Offers a heart for a rewarded ad. AddHeart, reached from the button or through ChallengeFlow,
 * puts up the loading overlay and requests the ad; OnAddHeartAd takes the overlay down for each
 * result, then pays, reports the failure or leaves the offer open.
 */
#include "game/ui/MoreLives.h"

#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

void MoreLives::Awake() {
    if (rr::Button* button = btnAddHeart.Get()) {
        button->onClick.AddListener([this] { AddHeart(); });
    }
}

void MoreLives::AddHeart() {
    CanvasManager::instance->OpenLoadingAds(true);
    CanvasManager::ShowRewardedVideo("BuyCar", [this](ShowResult result) { OnAddHeartAd(result); });
}

void MoreLives::OnAddHeartAd(ShowResult result) {
    CanvasManager& canvas = *CanvasManager::instance;
    canvas.OpenLoadingAds(false);
    switch (result) {
    case ShowResult::Finished:
        HeartCountDown::SetHeartOf(CountDownChallenge::instance, HeartCountDown::kSavedHeart.Read() + 1);
        // Only the call above adds one. This one passes on the saved count as it now stands, so
        // one ad is not counted twice.
        HeartCountDown::SetHeartOf(CountDownRushMode::instance, HeartCountDown::kSavedHeart.Read());
        canvas.OpenMoreLives(false);
        return;
    case ShowResult::Failed:
        canvas.OpenNoInternet(true);
        return;
    case ShowResult::Skipped:
        return;
    }
}

void MoreLives::OpenMoreLives() {
    CanvasManager::instance->OpenMoreLives(true);
}

void MoreLives::BlockInput() {
    ShowHide::Set(CanvasManager::instance->hidePanel, true);
}
