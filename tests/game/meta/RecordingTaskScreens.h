#pragma once

// The task displays' door to the screens, recording what they pay and how
// often they block input; ads are never answered.

#include "game/meta/TaskScreens.h"

#include <utility>
#include <vector>

class RecordingTaskScreens : public rr::ComponentOf<RecordingTaskScreens, TaskScreens> {
public:
    void HidePanel() override { ++blocks; }
    void AddCoinAnim(int id, int coin) override { paid.emplace_back(id, coin); }
    void OpenLoadingAds(bool) override {}
    void OpenNoInternet(bool) override {}
    void ShowRewardedVideo(const std::string&, const std::function<void(ShowResult)>&) override {}

    int blocks = 0;
    std::vector<std::pair<int, int>> paid; // (burst id, coins)
};
