/*
 * Gives RewardedAdWrapper the format, log subject and analytics event of rewarded video; the base
 * class does the loading, retrying and result handling, and its constructor already requests the
 * first ad.
 */
#pragma once

#include "game/services/Analytics.h"
#include "game/services/RewardedAdWrapper.h"

// The rewarded video of the ad client.
class MaxRewarded : public RewardedAdWrapper {
public:
    MaxRewarded(std::string rewardedAdUnitId, MaxAdsClient& adsClient)
        : RewardedAdWrapper(std::move(rewardedAdUnitId), adsClient,
                            {sdk::AdFormat::Rewarded, "Rewarded ad", Analytics::log_show_video_reward}) {}

    void ShowRewardedAd(const std::string& placementName, IAdsClient::RewardCallback onRewarded) {
        Show(placementName, std::move(onRewarded));
    }
    void LoadRewardedAd() { Load(); }
};
