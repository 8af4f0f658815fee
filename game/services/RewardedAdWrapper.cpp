/*
 * Carries one rewarded ad unit from request to answer. The SDK's notifications update _showResult
 * and _retryAttempt, while Show stores the caller's callback in _onRewarded. Closing, a display
 * failure or a show with no ad ready posts a result to the client's queue, and GiveRewardResult
 * later takes the callback and calls it. Closing and display failure also request the next ad, and
 * a failed load does so after a delay.
 */
#include "game/services/RewardedAdWrapper.h"

#include "engine/base/Log.h"
#include "engine/timing/Waits.h"
#include "game/services/AdRetry.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsClient.h"

#include <utility>

RewardedAdWrapper::RewardedAdWrapper(std::string adUnitId, MaxAdsClient& adsClient, Names names)
    : _adUnitId(std::move(adUnitId)), _adsClient(&adsClient), mNames(names) {
    sdk::AdsSdk::Listener listener;
    listener.loaded = [this](const std::string&, const sdk::AdInfo&) {
        OnLoaded();
    };
    listener.loadFailed = [this](const std::string&, sdk::AdErrorCode code) {
        OnLoadFailed(code);
    };
    listener.displayFailed = [this](const std::string&, sdk::AdErrorCode code) {
        OnDisplayFailed(code);
    };
    listener.displayed = [this](const std::string&, const sdk::AdInfo&) {
        Say(" displayed");
        // An ad on screen counts as skipped until rewardReceived changes that to Finished.
        _showResult = ShowResult::Skipped;
    };
    listener.clicked = [this](const std::string&, const sdk::AdInfo&) {
        Say(" clicked");
    };
    listener.hidden = [this](const std::string&, const sdk::AdInfo&) {
        OnHidden();
    };
    listener.rewardReceived = [this](const std::string&, const sdk::AdInfo&) {
        Say(" received reward");
        _showResult = ShowResult::Finished;
    };
    listener.revenuePaid = [this](const std::string&, const sdk::AdInfo& info) {
        Say(" revenue paid");
        _adsClient->TrackAdRevenue(info);
    };
    // Subscribed before the first Load, so that load's notifications already find their handlers.
    mSubscription = sdk::AdsSdk::Current()->Subscribe(mNames.format, std::move(listener));
    Load();
}

void RewardedAdWrapper::Say(std::string_view what) const {
    rr::Log::Info(std::string(mNames.subject) + std::string(what));
}

void RewardedAdWrapper::Load() {
    sdk::AdsSdk::Current()->Load(mNames.format, _adUnitId);
}

void RewardedAdWrapper::Show(const std::string& placementName, IAdsClient::RewardCallback onRewarded) {
    // Stored before the readiness check, because the failure branch answers through the same
    // callback.
    _onRewarded = std::move(onRewarded);
    _showResult = ShowResult::Skipped;
    sdk::AdsSdk* ads = sdk::AdsSdk::Current();
    if (ads->IsReady(mNames.format, _adUnitId)) {
        ads->Show(mNames.format, _adUnitId);
        Analytics::LogMonetize(mNames.showEvent, placementName);
    } else {
        // Even this immediate failure goes through the queue, so onRewarded is not called from
        // inside Show.
        PostResult(ShowResult::Failed);
    }
}

void RewardedAdWrapper::OnLoaded() {
    Say(" loaded");
    _retryAttempt = 0;
}

void RewardedAdWrapper::OnLoadFailed(sdk::AdErrorCode code) {
    // Counted before the delay is worked out, so the first failure after a successful load asks
    // for the delay of attempt 1.
    ++_retryAttempt;
    const double delay = AdRetry::DelaySeconds(_retryAttempt);
    Say(" failed to load with error code: " + std::string(sdk::AdErrorCodeName(code)));
    _adsClient->Enqueue([this, delay] { return RetryLoad(delay); });
}

void RewardedAdWrapper::OnDisplayFailed(sdk::AdErrorCode code) {
    Say(" failed to display with error code: " + std::string(sdk::AdErrorCodeName(code)));
    _showResult = ShowResult::Failed;
    // Passed as a fixed value, so a later change of _showResult cannot alter this answer.
    PostResult(ShowResult::Failed);
    Load();
}

// The outcome is read when it is handed over, a frame or more after the
// close: a network that sends the reward just after the close still pays.
void RewardedAdWrapper::OnHidden() {
    Say(" dismissed");
    PostResult(std::nullopt);
    Load();
}

void RewardedAdWrapper::PostResult(std::optional<ShowResult> result) {
    _adsClient->Enqueue([this, result] { return GiveRewardResult(result); });
}

rr::Routine RewardedAdWrapper::GiveRewardResult(std::optional<ShowResult> result) {
    co_await rr::NextFrame();
    // One answer per show, however many notifications follow it.
    if (auto onRewarded = std::exchange(_onRewarded, nullptr)) {
        // The exchange has already emptied _onRewarded, so a callback that calls Show again keeps
        // the new one it stores. Without a fixed result _showResult is read only now: if the ad
        // closes as Skipped and the reward arrives before this line, the caller gets Finished.
        onRewarded(result.value_or(_showResult));
    }
}

rr::Routine RewardedAdWrapper::RetryLoad(double delaySeconds) {
    co_await rr::WaitForSeconds(static_cast<float>(delaySeconds));
    Load();
}
