#pragma once

// Owns the analytics and ad SDK stand-ins of the run: makes them the
// process's current SDKs on Awake, pumps them every frame (the only place
// their notifications come from), tells the app-open SDK when the
// application leaves and regains the foreground, and uninstalls them when
// destroyed. The analytics stand-in exists when the analytics-service sink is
// on, the ad stand-ins when ads are on. Attribution has its own component
// (AttributionHost).
//
// Set up before its object wakes: folder (the data directory's folder for
// the JSON-lines files) and settings.

#include "engine/app/ApplicationEvents.h"
#include "engine/scene/Component.h"
#include "game/services/ServicesSettings.h"
#include "sdk/LocalAdsSdk.h"
#include "sdk/LocalAnalyticsSdk.h"
#include "sdk/LocalAppOpenSdk.h"

#include <filesystem>
#include <memory>

class SdkHost : public rr::ComponentOf<SdkHost> {
public:
    static constexpr const char* kEventsFile = "events.jsonl";

    std::filesystem::path folder;
    ServicesSettings settings;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    sdk::LocalAnalyticsSdk* GetAnalytics() const { return mAnalytics.get(); }
    sdk::LocalAdsSdk* GetAds() const { return mAds.get(); }
    sdk::LocalAppOpenSdk* GetAppOpen() const { return mAppOpen.get(); }

private:
    void CreateAnalytics();
    void CreateAds();

    // Shared only so the component stays copyable for templates; a
    // prototype is never awoken and holds none.
    std::shared_ptr<sdk::LocalAnalyticsSdk> mAnalytics;
    std::shared_ptr<sdk::LocalAdsSdk> mAds;
    std::shared_ptr<sdk::LocalAppOpenSdk> mAppOpen;
    rr::ApplicationEvents::Subscription mPause;
};
