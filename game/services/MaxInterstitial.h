#pragma once

#include "engine/timing/Routine.h"
#include "sdk/AdsSdk.h"

#include <string>

class MaxAdsClient;

// The interstitial of the ad client: loads at once, keeps one ad waiting
// (_isLoading stays true from the load request until the ad has been shown
// and closed or has failed to display), retries failed loads with the
// back-off through the client's queue, and restarts the client's spacing
// whenever an ad has loaded.
class MaxInterstitial {
public:
    MaxInterstitial(std::string interstitialAdUnitId, MaxAdsClient& adsClient);
    MaxInterstitial(const MaxInterstitial&) = delete;
    MaxInterstitial& operator=(const MaxInterstitial&) = delete;

    // Shows the ad if the SDK has one ready; otherwise nothing.
    void ShowInterstitial(const std::string& placementName);
    // Asks for a load unless one is under way or waiting; true if it did.
    bool LoadInterstitial();

    bool IsLoading() const { return _isLoading; }
    int RetryAttempt() const { return _retryAttempt; }

private:
    void Reload();
    rr::Routine RetryLoad(double delaySeconds);

    int _retryAttempt = 0;
    std::string _interstitialAdUnitId;
    MaxAdsClient* _adsClient;
    bool _isLoading = false;
    sdk::AdsSdk::Subscription mSubscription;
};
