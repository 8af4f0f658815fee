#pragma once

// The door from the task board up to the screens: the short input block
// while a row's bar fills, the reward's fly-in from the row, and the
// rewarded ad behind the skip and get-now buttons with its loading overlay
// and failure dialog. The screens' room sits above this one, so the board
// only knows this; the scene hands the implementation to TaskManager.

#include "engine/timing/Behaviour.h"
#include "game/services/ShowResult.h"

#include <functional>
#include <string>

class TaskScreens : public rr::Behaviour {
public:
    // Blocks input and the win screen's claims for a short while.
    virtual void HidePanel() = 0;
    // Pays coins with the fly-in from burst id (the row's position).
    virtual void AddCoinAnim(int id, int coin) = 0;
    virtual void OpenLoadingAds(bool isOpen) = 0;
    // The ad-failure dialog.
    virtual void OpenNoInternet(bool isOpen) = 0;
    // A rewarded ad; the callback gets its outcome a frame or more later.
    virtual void ShowRewardedVideo(const std::string& placement,
                                   const std::function<void(ShowResult)>& callback) = 0;
};
