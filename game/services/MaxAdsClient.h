#pragma once

// The game's single entry point to advertising. Starts the mediation SDK on
// its first frame and, once the SDK says it is initialised, creates one
// wrapper per format; before that every operation does nothing (a rewarded
// request answers Failed at once). Keeps 30 s between full-screen ads,
// switches the app-open ad off for the return from its own ads, runs the
// wrappers' deferred work one item per frame and reports every paid
// impression to analytics.
//
// Rewarded requests, from every screen: show the loading-ad overlay, then
//   MaxAdsClient::Instance().ShowRewardedVideo("BuyCar", callback);
// the callback hears Finished, Skipped or Failed a frame or more after the
// ad closed (from the per-frame step, never inside an SDK notification), or
// Failed at once, inside the call, when no ad is ready.

#include "engine/base/DateTime.h"
#include "game/services/IAdsClient.h"
#include "game/services/Singleton.h"
#include "sdk/AdInfo.h"
#include "sdk/AdsSdk.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

class MaxInterstitial;
class MaxRewarded;
class MaxRewardedInterstitial;
class MaxBanner;
class MaxMrec;

class MaxAdsClient : public Singleton<MaxAdsClient>, public IAdsClient {
public:
    using LoadRoutine = std::function<rr::Routine()>;

    static constexpr double kSpacingSeconds = 30.0;

    // Taken from AppConfig when the client wakes.
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;

    // Local time of the last event that restarts the spacing; the zero date
    // until first set. Lives for the process.
    inline static rr::DateTime LastTimeShowed{};

    void Start() override;
    void Update() override;

    bool IsRewardedVideoReady() const override;
    bool IsInterstitialLoaded() const override;
    bool IsRewardedInterstitialAdUnitId() const;
    void OnPause(bool /*isPause*/) override {}
    bool IsRewardedVideoPlacementCapped(const std::string& /*placementName*/) const override { return false; }
    bool IsInterstitialPlacementCapped(const std::string& /*placementName*/) const override { return false; }
    void ShowRewardedVideo(const std::string& placementName, RewardCallback onRewarded) override;
    void ShowRewardedInterstitialAd(const std::string& placementName, RewardCallback onRewarded);
    bool LoadInterstitial() override;
    void ShowInterstitial(const std::string& placementName) override;
    void ToggleMRec(bool isActive) override;
    void ToggleBanner(bool isActive) override;

    // The wrappers' deferred work, started one item per frame.
    void Enqueue(LoadRoutine loadRoutine);
    void ResetTimeShowed();
    void TrackAdRevenue(const sdk::AdInfo& info);

    // The SDK has said it is initialised and the wrappers exist.
    bool IsReady() const { return mReady; }
    std::size_t QueuedCount() const { return _loadRoutines.size(); }

protected:
    void OnAwake() override;

private:
    void OnSdkInitialized();
    // True when a rewarded interstitial could be shown now.
    bool TryRewardedInterstitial(const std::string& placementName, RewardCallback& onRewarded);

    // Shared only so the component stays copyable; the prototype of a
    // template never holds any.
    std::shared_ptr<MaxInterstitial> _interstitial;
    std::shared_ptr<MaxRewarded> _rewarded;
    std::shared_ptr<MaxRewardedInterstitial> _rewardedInterstitial;
    std::shared_ptr<MaxBanner> _banner;
    std::shared_ptr<MaxMrec> _mrec;
    std::deque<LoadRoutine> _loadRoutines;
    sdk::AdsSdk::Subscription mInitialized;
    bool mReady = false;
};
