/*
 * Creates one ad view through the current ad SDK and turns the SDK's events for its format into
 * log lines. Paid revenue is also passed on to the ad client, which must outlive the view.
 */
#include "game/services/AdViewWrapper.h"

#include "engine/base/Log.h"
#include "game/services/MaxAdsClient.h"

#include <utility>

AdViewWrapper::AdViewWrapper(sdk::AdFormat format, std::string adUnitId, sdk::AdsSdk::Position position,
                             MaxAdsClient& adsClient, std::string_view subject)
    : mFormat(format), mAdUnitId(std::move(adUnitId)), _position(position), _adsClient(&adsClient),
      mSubject(subject) {
    // The handlers capture this, so the object must stay at one address; the deleted copy
    // operations see to that.
    sdk::AdsSdk::Listener listener;
    listener.loaded = [this](const std::string&, const sdk::AdInfo&) {
        rr::Log::Info(mSubject + " loaded");
    };
    listener.loadFailed = [this](const std::string&, sdk::AdErrorCode code) {
        rr::Log::Info(mSubject +
                      " failed to load with error code: " + std::string(sdk::AdErrorCodeName(code)));
    };
    listener.clicked = [this](const std::string&, const sdk::AdInfo&) {
        rr::Log::Info(mSubject + " clicked");
    };
    listener.revenuePaid = [this](const std::string&, const sdk::AdInfo& info) {
        rr::Log::Info(mSubject + " revenue paid");
        _adsClient->TrackAdRevenue(info);
    };
    // An SDK must be current by now, since the pointer is used unchecked. Subscribing comes before
    // CreateView so that no event of the new view's load is missed.
    sdk::AdsSdk* ads = sdk::AdsSdk::Current();
    mSubscription = ads->Subscribe(mFormat, std::move(listener));
    ads->CreateView(mFormat, mAdUnitId, _position);
}

void AdViewWrapper::SetVisible(bool isActive) {
    sdk::AdsSdk::Current()->SetViewVisible(mFormat, mAdUnitId, isActive);
}
