/*
 * Abstract interface through which callers query, load and show ads by placement name without
 * depending on an ad SDK.
 */
#pragma once

#include "game/services/ShowResult.h"

#include <functional>
#include <string>

// What the game asks of advertising.
class IAdsClient {
public:
    using RewardCallback = std::function<void(ShowResult result)>;

    virtual ~IAdsClient() = default;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void OnPause(bool isPause) = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string& placementName) const = 0;
    virtual bool IsInterstitialPlacementCapped(const std::string& placementName) const = 0;
    // The outcome arrives through onRewarded, which may be called before this returns, so callers
    // must be ready for it first.
    virtual void ShowRewardedVideo(const std::string& placementName, RewardCallback onRewarded) = 0;
    virtual bool LoadInterstitial() = 0;
    // Returns nothing, so a caller cannot tell whether an ad appeared.
    virtual void ShowInterstitial(const std::string& placementName) = 0;
    virtual void ToggleMRec(bool isActive) = 0;
    virtual void ToggleBanner(bool isActive) = 0;
};
