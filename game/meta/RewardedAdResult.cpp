/*
 * Closes the loading overlay first, whatever the result, then takes one branch; without active
 * screens the callbacks still run and only the overlay and dialog are left out.
 */
#include "game/meta/RewardedAdResult.h"

#include "game/core/GameManager.h"
#include "game/core/LevelScreens.h"

void HandleRewardedAdResult(ShowResult result, const std::function<void()>& onWatched,
                            const std::function<void()>& onSkipped) {
    LevelScreens* screens = GameManager::ActiveScreens();
    if (screens != nullptr) {
        screens->OpenLoadingAds(false);
    }
    switch (result) {
    case ShowResult::Finished:
        // Called without a check, unlike onSkipped, so callers must pass a function that is not
        // empty.
        onWatched();
        return;
    case ShowResult::Failed:
        if (screens != nullptr) {
            screens->OpenNoInternet(true);
        }
        return;
    case ShowResult::Skipped:
        if (onSkipped) {
            onSkipped();
        }
        return;
    }
}
