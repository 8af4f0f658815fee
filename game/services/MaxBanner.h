#pragma once

#include "game/services/AdViewWrapper.h"

// The banner of the ad client, on a fully transparent background.
class MaxBanner : public AdViewWrapper {
public:
    MaxBanner(std::string bannerAdUnitId, sdk::AdsSdk::Position position, MaxAdsClient& adsClient)
        : AdViewWrapper(sdk::AdFormat::Banner, std::move(bannerAdUnitId), position, adsClient, "Banner ad") {
        sdk::AdsSdk::Current()->SetBannerBackgroundColor(UnitId(), {0.0f, 0.0f, 0.0f, 0.0f});
    }

    void ToggleBannerVisibility(bool isActive) { SetVisible(isActive); }
};
