#pragma once

#include "sdk/LocalAdsSdk.h"
#include "sdk/LocalAppOpenSdk.h"

#include <string>
#include <vector>

// The advertising settings of a run (assets/config/services.json, "ads"):
// the mediation key and unit ids, the app-open unit ids, and how the SDK
// stand-ins behave. A run whose settings could not be read keeps enabled
// false: no ad SDK at all.
struct AdsSettings {
    bool enabled = false;
    std::string sdkKey;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    // Empty: the format is off.
    std::string rewardedInterstitialUnitId;
    std::string bannerUnitId;
    std::string mrecUnitId;
    // Tried in this order.
    std::vector<std::string> appOpenUnitIds;
    sdk::LocalAdsSdk::Settings mediation;
    sdk::LocalAppOpenSdk::Settings appOpen;
};
