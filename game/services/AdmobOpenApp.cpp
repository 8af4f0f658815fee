/*
 * Keeps a single app-open ad in stock. A load routine running on the service asks for one unit
 * after another and waits for each answer; the first ad received is stored with its time. Showing
 * it attaches handlers that drop the used ad and start the next load.
 */
#include "game/services/AdmobOpenApp.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/timing/Waits.h"
#include "game/services/AdmobAppOpenService.h"

#include <utility>

AdmobOpenApp::AdmobOpenApp(std::vector<std::string> adsUnitIds, sdk::AppOpenSdk::Orientation orientation,
                           AdmobAppOpenService& adsClient)
    : _adsUnitIds(std::move(adsUnitIds)), _orientation(orientation), _adsClient(&adsClient) {}

// The limit is 4 * 3600 = 14400 seconds, and an ad exactly that old no longer counts as available.
bool AdmobOpenApp::IsAdAvailable() const {
    return _ad != nullptr &&
           (rr::WallClock::Current().NowUtc() - _loadTime).TotalSeconds() < kValidHours * 3600.0;
}

void AdmobOpenApp::LoadAd() {
    if (!_adsUnitIds.empty() && !IsAdAvailable()) {
        _adsClient->StartCoroutine(LoadRoutine());
    }
}

// The record lives on the object, not in the routine's frame: the routine
// may be destroyed while it waits (with its service), and the SDK's callback
// still holds the record then.
bool AdmobOpenApp::RequestLoad(const std::string& unit) {
    sdk::AppOpenSdk* appOpen = sdk::AppOpenSdk::Current();
    if (appOpen == nullptr) {
        return false;
    }
    // Each request gets a fresh record, so a late answer to an earlier one writes only to its own.
    // It is set before Load, so an answer that arrives during the call is kept as well.
    mPending = std::make_shared<LoadRecord>();
    appOpen->Load(unit, _orientation, [record = mPending](const sdk::AppOpenSdk::LoadResult& result) {
        if (result.ad == nullptr) {
            rr::Log::Info("Failed to load the ad. (reason: " + result.error + ")");
            record->loaded = false;
            return;
        }
        record->ad = result.ad;
        record->loaded = true;
    });
    return true;
}

rr::Routine AdmobOpenApp::LoadRoutine() {
    // With two units, a failure of the first leads straight to the second, without a pause. If all
    // fail, _ad stays as it was.
    for (std::size_t next = 0; next < _adsUnitIds.size(); ++next) {
        if (!RequestLoad(_adsUnitIds[next])) {
            co_return;
        }
        co_await rr::WaitUntil([this] { return mPending->loaded.has_value(); });
        if (*mPending->loaded) {
            _ad = mPending->ad;
            // The 4 hours count from here, when the routine resumes, not from the request.
            _loadTime = rr::WallClock::Current().NowUtc();
            co_return;
        }
    }
}

void AdmobOpenApp::ShowAdIfAvailable() {
    sdk::AppOpenSdk* appOpen = sdk::AppOpenSdk::Current();
    // _isShowingAd is raised only once the SDK reports the ad on screen, not by the call to Show.
    if (!IsAdAvailable() || _isShowingAd || appOpen == nullptr) {
        return;
    }
    // The handlers are attached before Show so that its first events already reach them. They
    // capture this, so the loader must outlive the ad's display.
    _ad->onAdDidDismissFullScreenContent = [this] {
        HandleAdDidDismissFullScreenContent();
    };
    _ad->onAdFailedToPresentFullScreenContent = [this](const std::string& message) {
        HandleAdFailedToPresentFullScreenContent(message);
    };
    _ad->onAdDidPresentFullScreenContent = [this] {
        HandleAdDidPresentFullScreenContent();
    };
    _ad->onAdDidRecordImpression = [] {
        rr::Log::Info("Recorded ad impression");
    };
    _ad->onPaidEvent = [](const std::string& currency, std::int64_t value) {
        rr::Log::Info("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
    };
    appOpen->Show(_ad);
}

void AdmobOpenApp::HandleAdDidPresentFullScreenContent() {
    rr::Log::Info("Displayed app open ad");
    _isShowingAd = true;
}

void AdmobOpenApp::HandleAdDidDismissFullScreenContent() {
    rr::Log::Info("Closed app open ad");
    // Cleared before LoadAd, which does nothing while an ad younger than 4 hours is still held.
    _ad = nullptr;
    _isShowingAd = false;
    LoadAd();
}

void AdmobOpenApp::HandleAdFailedToPresentFullScreenContent(const std::string& message) {
    rr::Log::Info("Failed to present the ad (reason: " + message + ")");
    // The failed ad is given up, not tried again. As above, it must be cleared first or LoadAd
    // would not start.
    _ad = nullptr;
    LoadAd();
}
