/*
 * Runs the interstitial's cycle of load, show and reload from the SDK's notifications. The
 * constructor subscribes and requests the first ad; closing an ad or failing to display one leads
 * through Reload to the next request. A failed load takes a longer path: it puts RetryLoad on the
 * client's queue, which waits before it calls Reload. _isLoading links these paths, since
 * LoadInterstitial refuses while it is set and Reload is where it is cleared.
 */
#include "game/services/MaxInterstitial.h"

#include "engine/base/Log.h"
#include "engine/timing/Waits.h"
#include "game/services/AdRetry.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsClient.h"

#include <utility>

MaxInterstitial::MaxInterstitial(std::string interstitialAdUnitId, MaxAdsClient& adsClient)
    : _interstitialAdUnitId(std::move(interstitialAdUnitId)), _adsClient(&adsClient) {
    sdk::AdsSdk::Listener listener;
    listener.loaded = [this](const std::string&, const sdk::AdInfo&) {
        _adsClient->ResetTimeShowed();
        rr::Log::Info("Interstitial loaded");
        // The next failure counts as attempt 1 again, so its delay starts from the bottom of the
        // back-off.
        _retryAttempt = 0;
    };
    listener.loadFailed = [this](const std::string&, sdk::AdErrorCode code) {
        ++_retryAttempt;
        const double delay = AdRetry::DelaySeconds(_retryAttempt);
        rr::Log::Info("Interstitial failed to load with error code: " +
                      std::string(sdk::AdErrorCodeName(code)));
        // _isLoading stays true through the wait, so a LoadInterstitial call from elsewhere
        // returns false until RetryLoad has run.
        _adsClient->Enqueue([this, delay] { return RetryLoad(delay); });
    };
    listener.displayFailed = [this](const std::string&, sdk::AdErrorCode code) {
        rr::Log::Info("Interstitial failed to display with error code: " +
                      std::string(sdk::AdErrorCodeName(code)));
        Reload();
    };
    listener.hidden = [this](const std::string&, const sdk::AdInfo&) {
        rr::Log::Info("Interstitial dismissed");
        Reload();
    };
    listener.revenuePaid = [this](const std::string&, const sdk::AdInfo& info) {
        rr::Log::Info("Interstitial revenue paid");
        _adsClient->TrackAdRevenue(info);
    };
    // Subscribed before the first request, so no notification of that load can be missed.
    mSubscription = sdk::AdsSdk::Current()->Subscribe(sdk::AdFormat::Interstitial, std::move(listener));
    LoadInterstitial();
}

bool MaxInterstitial::LoadInterstitial() {
    if (_isLoading) {
        return false;
    }
    sdk::AdsSdk::Current()->Load(sdk::AdFormat::Interstitial, _interstitialAdUnitId);
    _isLoading = true;
    return true;
}

void MaxInterstitial::ShowInterstitial(const std::string& placementName) {
    sdk::AdsSdk* ads = sdk::AdsSdk::Current();
    if (ads->IsReady(sdk::AdFormat::Interstitial, _interstitialAdUnitId)) {
        ads->Show(sdk::AdFormat::Interstitial, _interstitialAdUnitId);
        Analytics::LogMonetize(Analytics::log_show_interstitial_normal, placementName);
    }
}

void MaxInterstitial::Reload() {
    // Must come before the call: with the flag still set, LoadInterstitial would return false and
    // request nothing.
    _isLoading = false;
    LoadInterstitial();
}

rr::Routine MaxInterstitial::RetryLoad(double delaySeconds) {
    co_await rr::WaitForSeconds(static_cast<float>(delaySeconds));
    Reload();
}
