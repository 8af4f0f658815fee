/*
 * Drives ads from SDK start-up to revenue reports. Start subscribes and initialises the SDK, whose
 * notification builds the wrappers that later show requests are passed to. Readiness is asked of
 * the SDK each time and not cached here. Wrappers hand work back through Enqueue, and Update
 * starts it. LastTimeShowed is static and shared by the rewarded and interstitial paths, so one
 * kind of ad can delay the other.
 */
#include "game/services/MaxAdsClient.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/services/AdmobAppOpenService.h"
#include "game/services/Analytics.h"
#include "game/services/AppConfig.h"
#include "game/services/MaxBanner.h"
#include "game/services/MaxInterstitial.h"
#include "game/services/MaxMrec.h"
#include "game/services/MaxRewarded.h"
#include "game/services/MaxRewardedInterstitial.h"

#include <cctype>
#include <utility>

namespace {

sdk::AdsSdk* Sdk() {
    return sdk::AdsSdk::Current();
}

// Called before an ad is shown, so the flag is already off when the player comes back from it.
void SuppressNextAppOpenAd() {
    AdmobAppOpenService::Instance().CanShow = false;
}

} // namespace

// Copies the ids once, so a later AppConfig::SetAds does not change this client.
void MaxAdsClient::OnAwake() {
    const AdsSettings& ads = AppConfig::Ads();
    MaxSdkKey = ads.sdkKey;
    InterstitialAdUnitId = ads.interstitialUnitId;
    RewardedAdUnitId = ads.rewardedUnitId;
    RewardedInterstitialAdUnitId = ads.rewardedInterstitialUnitId;
    BannerAdUnitId = ads.bannerUnitId;
    MRecAdUnitId = ads.mrecUnitId;
}

void MaxAdsClient::Start() {
    if (Sdk() == nullptr) {
        rr::Log::Info("Ads: no ad SDK in this run");
        return;
    }
    // Subscribed before Initialize, so the notification is caught even if it is raised inside that
    // call.
    mInitialized = Sdk()->SubscribeInitialized([this] { OnSdkInitialized(); });
    Sdk()->Initialize(MaxSdkKey);
}

void MaxAdsClient::OnSdkInitialized() {
    rr::Log::Info("MAX SDK initialized");
    _interstitial = std::make_shared<MaxInterstitial>(InterstitialAdUnitId, *this);
    _rewarded = std::make_shared<MaxRewarded>(RewardedAdUnitId, *this);
    // The rewarded interstitial and the MRec are optional: an empty unit id leaves the wrapper
    // null, and the methods that use it check for that.
    if (!RewardedInterstitialAdUnitId.empty()) {
        _rewardedInterstitial =
            std::make_shared<MaxRewardedInterstitial>(RewardedInterstitialAdUnitId, *this);
    }
    _banner = std::make_shared<MaxBanner>(BannerAdUnitId, sdk::AdsSdk::Position::BottomCenter, *this);
    if (!MRecAdUnitId.empty()) {
        _mrec = std::make_shared<MaxMrec>(MRecAdUnitId, sdk::AdsSdk::Position::BottomCenter, *this);
    }
    // Set last, so IsReady turns true only after the wrappers have been built.
    mReady = true;
}

void MaxAdsClient::Update() {
    if (_loadRoutines.empty()) {
        return;
    }
    const LoadRoutine next = std::move(_loadRoutines.front());
    // Removed before it is started, so a routine that enqueues more work adds it at the back for a
    // later Update. Three queued items take three frames to start.
    _loadRoutines.pop_front();
    StartCoroutine(next());
}

bool MaxAdsClient::IsRewardedVideoReady() const {
    return Sdk() != nullptr && Sdk()->IsReady(sdk::AdFormat::Rewarded, RewardedAdUnitId);
}

bool MaxAdsClient::IsInterstitialLoaded() const {
    return Sdk() != nullptr && Sdk()->IsReady(sdk::AdFormat::Interstitial, InterstitialAdUnitId);
}

bool MaxAdsClient::IsRewardedInterstitialAdUnitId() const {
    return !RewardedInterstitialAdUnitId.empty() && Sdk() != nullptr &&
           Sdk()->IsReady(sdk::AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

void MaxAdsClient::ShowRewardedVideo(const std::string& placementName, RewardCallback onRewarded) {
    // A rewarded video is preferred, a rewarded interstitial is the fallback, and Failed is
    // reported only when neither is ready.
    if (IsRewardedVideoReady()) {
        rr::Log::Info("<color=green>Show Video Reward</color>");
        SuppressNextAppOpenAd();
        if (_rewarded) {
            _rewarded->ShowRewardedAd(placementName, std::move(onRewarded));
        }
        // Restarts the spacing, so an interstitial requested within 30 s of this rewarded video is
        // refused.
        LastTimeShowed = rr::WallClock::Current().Now();
        return;
    }
    if (TryRewardedInterstitial(placementName, onRewarded)) {
        return;
    }
    if (onRewarded) {
        onRewarded(ShowResult::Failed);
    }
}

void MaxAdsClient::ShowRewardedInterstitialAd(const std::string& placementName, RewardCallback onRewarded) {
    if (!TryRewardedInterstitial(placementName, onRewarded) && onRewarded) {
        onRewarded(ShowResult::Failed);
    }
}

// Takes the callback by reference and moves it only after the readiness check has passed. On false
// the caller still holds it and can answer Failed.
bool MaxAdsClient::TryRewardedInterstitial(const std::string& placementName, RewardCallback& onRewarded) {
    if (!IsRewardedInterstitialAdUnitId()) {
        return false;
    }
    rr::Log::Info("<color=green>ShowRewardedInterstitialAd</color>");
    if (_rewardedInterstitial) {
        _rewardedInterstitial->ShowRewardedInterstitialAd(placementName, std::move(onRewarded));
    }
    return true;
}

bool MaxAdsClient::LoadInterstitial() {
    // False also while the wrapper does not exist yet.
    return _interstitial && _interstitial->LoadInterstitial();
}

void MaxAdsClient::ShowInterstitial(const std::string& placementName) {
    const rr::DateTime now = rr::WallClock::Current().Now();
    // A clock set back past the last full-screen ad would hold every
    // interstitial until it got there again, days for a date set back by
    // days: the spacing starts again from now instead.
    if (now < LastTimeShowed) {
        // With the last ad at 12:00:00 and the clock now at 11:00:00, the stored time becomes
        // 11:00:00. The difference is then 0, so this request is refused and the next can pass
        // from 11:00:30.
        LastTimeShowed = now;
    }
    // After an ad at 12:00:00, a request at 12:00:29 is dropped and one at 12:00:30 goes on, since
    // exactly 30 s is not less than the limit. A dropped request is not retried.
    if ((now - LastTimeShowed).TotalSeconds() < kSpacingSeconds) {
        return;
    }
    SuppressNextAppOpenAd();
    if (_interstitial) {
        _interstitial->ShowInterstitial(placementName);
    }
}

void MaxAdsClient::ToggleBanner(bool isActive) {
    // A toggle made before the banner exists is dropped, not remembered, so it has to be repeated
    // once the client is ready.
    if (_banner) {
        Sdk()->SetViewVisible(sdk::AdFormat::Banner, BannerAdUnitId, isActive);
    }
}

void MaxAdsClient::ToggleMRec(bool isActive) {
    if (_mrec) {
        Sdk()->SetViewVisible(sdk::AdFormat::MRec, MRecAdUnitId, isActive);
    }
}

void MaxAdsClient::Enqueue(LoadRoutine loadRoutine) {
    _loadRoutines.push_back(std::move(loadRoutine));
}

// Restarts the 30 s spacing from now without showing anything.
void MaxAdsClient::ResetTimeShowed() {
    LastTimeShowed = rr::WallClock::Current().Now();
}

void MaxAdsClient::TrackAdRevenue(const sdk::AdInfo& info) {
    std::string format = info.adFormat;
    for (char& letter : format) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first. A format of "BANNER" is reported as "banner".
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    Analytics::LogAdRevenue("max", info.networkName, format, "USD", info.revenue);
}
