#pragma once

#include "game/services/Analytics.h"
#include "game/services/RewardedAdWrapper.h"

// The rewarded interstitial of the ad client, the fallback of a rewarded
// request when no rewarded video is ready.
class MaxRewardedInterstitial : public RewardedAdWrapper {
public:
    MaxRewardedInterstitial(std::string rewardedInterstitialAdUnitId, MaxAdsClient& adsClient)
        : RewardedAdWrapper(std::move(rewardedInterstitialAdUnitId), adsClient,
                            {sdk::AdFormat::RewardedInterstitial, "Rewarded interstitial ad",
                             Analytics::log_show_interstitial_reward}) {}

    void ShowRewardedInterstitialAd(const std::string& placementName, IAdsClient::RewardCallback onRewarded) {
        Show(placementName, std::move(onRewarded));
    }
    void LoadRewardedInterstitialAd() { Load(); }
};
