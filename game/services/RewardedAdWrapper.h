#pragma once

#include "engine/timing/Routine.h"
#include "game/services/IAdsClient.h"
#include "game/services/ShowResult.h"
#include "sdk/AdsSdk.h"

#include <optional>
#include <string>
#include <string_view>

class MaxAdsClient;

// The dealings with the SDK of one rewarded-kind ad unit (rewarded video and
// rewarded interstitial differ only in format, names and messages): loads at
// once, retries failed loads with the back-off, shows, and turns the SDK's
// notifications into a ShowResult. It starts no timed work itself: retries
// and results go through the client's queue, so a result reaches the caller
// from the client's per-frame step, a frame after it was posted, never
// inside a notification.
class RewardedAdWrapper {
public:
    struct Names {
        sdk::AdFormat format;
        // "Rewarded ad": the start of every log line of the format.
        std::string_view subject;
        // The analytics event of a show.
        std::string_view showEvent;
    };

    RewardedAdWrapper(std::string adUnitId, MaxAdsClient& adsClient, Names names);
    RewardedAdWrapper(const RewardedAdWrapper&) = delete;
    RewardedAdWrapper& operator=(const RewardedAdWrapper&) = delete;

    void Show(const std::string& placementName, IAdsClient::RewardCallback onRewarded);
    void Load();

    int RetryAttempt() const { return _retryAttempt; }

private:
    void OnLoaded();
    void OnLoadFailed(sdk::AdErrorCode code);
    void OnDisplayFailed(sdk::AdErrorCode code);
    void OnHidden();
    void Say(std::string_view what) const;
    // nullopt: the outcome as it stands when it is handed over.
    void PostResult(std::optional<ShowResult> result);
    rr::Routine GiveRewardResult(std::optional<ShowResult> result);
    rr::Routine RetryLoad(double delaySeconds);

    std::string _adUnitId;
    MaxAdsClient* _adsClient;
    Names mNames;
    int _retryAttempt = 0;
    IAdsClient::RewardCallback _onRewarded;
    ShowResult _showResult = ShowResult::Skipped;
    sdk::AdsSdk::Subscription mSubscription;
};
