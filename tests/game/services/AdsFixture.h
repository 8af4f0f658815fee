#pragma once

// A run with ads on and nothing else: the SDK stand-ins on a persistent
// SdkHost (pumped every frame), a manual wall clock that moves with the
// frames, no analytics sink, on a frame loop of 1/60 s frames.

#include "engine/app/FrameLoop.h"
#include "engine/base/ManualClock.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/services/AppConfig.h"
#include "game/services/MaxAdsClient.h"
#include "game/services/SdkHost.h"
#include "game/services/UserLogServer.h"

#include <memory>
#include <string>
#include <vector>

class AdsFixture {
public:
    static constexpr const char* kInterstitial = "0123456789abcdef";
    static constexpr const char* kRewarded = "fedcba9876543210";
    static constexpr const char* kBanner = "00112233aabbccdd";

    AdsFixture() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::WallClock::SetCurrent(&clock);
        UserLogServer::Reset();
        UserLogServer::_serverType = 0;
        MaxAdsClient::LastTimeShowed = {};
        settings.enabled = true;
        settings.serviceSink = false;
        settings.ads.enabled = true;
        settings.ads.sdkKey = std::string(86, 'k');
        settings.ads.interstitialUnitId = kInterstitial;
        settings.ads.rewardedUnitId = kRewarded;
        settings.ads.bannerUnitId = kBanner;
        settings.ads.appOpenUnitIds = {"ca-app-pub-1234567890123456/0000000001",
                                       "ca-app-pub-1234567890123456/0000000002",
                                       "ca-app-pub-1234567890123456/0000000003"};
        settings.ads.mediation.loadLatencySeconds = 0.5;
        settings.ads.mediation.showSeconds = 5.0;
        settings.ads.appOpen.loadLatencySeconds = 0.5;
        settings.ads.appOpen.showSeconds = 3.0;
    }
    ~AdsFixture() {
        loop.reset();
        UserLogServer::Reset();
        rr::WallClock::SetCurrent(nullptr);
        rr::Preferences::Install(nullptr);
    }

    // The stand-ins of the settings, on a new loop.
    void StartSdks() {
        AppConfig::SetAds(settings.ads);
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        rr::GameObject& object = loop->GetScene().CreateGameObject("SdkHost");
        loop->GetScene().DontDestroyOnLoad(object);
        object.SetActive(false);
        host = &object.AddComponent<SdkHost>();
        host->settings = settings;
        object.SetActive(true);
    }

    // The client on its object, its SDK initialised and its first loads done.
    MaxAdsClient& StartClient() {
        StartSdks();
        MaxAdsClient& client = MaxAdsClient::Instance();
        RunFor(1.0);
        return client;
    }

    // Frames of 1/60 s, the wall clock moving with them.
    void RunFor(double seconds) {
        const auto frames = static_cast<long long>(seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames; ++i) {
            loop->RunFrames(1);
            clock.AdvanceSeconds(1.0 / 60.0);
        }
    }

    sdk::LocalAdsSdk& Ads() const { return *host->GetAds(); }
    sdk::LocalAppOpenSdk& AppOpen() const { return *host->GetAppOpen(); }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    rr::ManualClock clock;
    ServicesSettings settings;
    std::unique_ptr<rr::FrameLoop> loop;
    SdkHost* host = nullptr;
};
