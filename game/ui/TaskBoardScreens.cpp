/*
 * Answers the task board by forwarding to CanvasManager. The four calls that need its instance do
 * nothing while there is none, so the board may call them before the controller exists or after it
 * has gone.
 */
#include "game/ui/TaskBoardScreens.h"

#include "game/ui/CanvasManager.h"

void TaskBoardScreens::HidePanel() {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->HidePanel();
    }
}

void TaskBoardScreens::AddCoinAnim(int id, int coin) {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->AddCoinAnim(id, coin);
    }
}

void TaskBoardScreens::OpenLoadingAds(bool isOpen) {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->OpenLoadingAds(isOpen);
    }
}

void TaskBoardScreens::OpenNoInternet(bool isOpen) {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->OpenNoInternet(isOpen);
    }
}

void TaskBoardScreens::ShowRewardedVideo(const std::string& placement,
                                         const std::function<void(ShowResult)>& callback) {
    // This one is a static call, so it needs no instance check.
    CanvasManager::ShowRewardedVideo(placement, callback);
}
