#pragma once

// What the task board asks of the screens, answered by the screen
// controller: lives on the canvas object beside CanvasManager.

#include "game/meta/TaskScreens.h"

class TaskBoardScreens : public rr::ComponentOf<TaskBoardScreens, TaskScreens> {
public:
    void HidePanel() override;
    void AddCoinAnim(int id, int coin) override;
    void OpenLoadingAds(bool isOpen) override;
    void OpenNoInternet(bool isOpen) override;
    void ShowRewardedVideo(const std::string& placement,
                           const std::function<void(ShowResult)>& callback) override;
};
