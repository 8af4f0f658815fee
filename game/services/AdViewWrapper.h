#pragma once

#include "sdk/AdsSdk.h"

#include <string>
#include <string_view>

class MaxAdsClient;

// A banner-kind view of the ad client (banner, medium rectangle): created
// hidden at its position, loaded by the SDK once, with no retry; shown and
// hidden on request.
class AdViewWrapper {
public:
    AdViewWrapper(sdk::AdFormat format, std::string adUnitId, sdk::AdsSdk::Position position,
                  MaxAdsClient& adsClient, std::string_view subject);
    AdViewWrapper(const AdViewWrapper&) = delete;
    AdViewWrapper& operator=(const AdViewWrapper&) = delete;

    void SetVisible(bool isActive);
    const std::string& UnitId() const { return mAdUnitId; }

private:
    sdk::AdFormat mFormat;
    std::string mAdUnitId;
    sdk::AdsSdk::Position _position;
    MaxAdsClient* _adsClient;
    // "Banner ad": the start of every log line of the view.
    std::string mSubject;
    sdk::AdsSdk::Subscription mSubscription;
};
