/*
 * Ties the shared ad-view code to the MRec format and passes its visibility switch on to
 * SetVisible.
 */
#pragma once

#include "game/services/AdViewWrapper.h"

// The medium rectangle of the ad client.
class MaxMrec : public AdViewWrapper {
public:
    MaxMrec(std::string mRecAdUnitId, sdk::AdsSdk::Position position, MaxAdsClient& adsClient)
        : AdViewWrapper(sdk::AdFormat::MRec, std::move(mRecAdUnitId), position, adsClient, "MRec ad") {}

    void ToggleMRecVisibility(bool isActive) { SetVisible(isActive); }
};
