/*
 * Creates the local SDKs the settings ask for, installs them as current and pumps them each frame,
 * all on one unscaled clock. A service that is switched off leaves its pointer null, which Update
 * and OnDestroy take as nothing to do.
 */
#include "game/services/SdkHost.h"

#include "engine/timing/Time.h"

namespace {

double Clock() {
    return rr::Time::UnscaledNow();
}

// Removes an SDK from its slot if it is still the one installed there.
template <class Slot, class Owned>
void Uninstall(const Owned& owned) {
    // If another owner has since installed its own SDK in the slot, that one stays.
    if (owned && Slot::Current() == owned.get()) {
        Slot::Install(nullptr);
    }
}

} // namespace

void SdkHost::Awake() {
    if (settings.serviceSink) {
        CreateAnalytics();
    }
    if (settings.ads.enabled) {
        CreateAds();
    }
}

void SdkHost::CreateAnalytics() {
    mAnalytics = std::make_shared<sdk::LocalAnalyticsSdk>(folder / kEventsFile, settings.analytics, Clock);
    sdk::AnalyticsSdk::Install(mAnalytics.get());
}

void SdkHost::CreateAds() {
    mAds = std::make_shared<sdk::LocalAdsSdk>(settings.ads.mediation, Clock);
    mAppOpen = std::make_shared<sdk::LocalAppOpenSdk>(settings.ads.appOpen, Clock);
    sdk::AdsSdk::Install(mAds.get());
    sdk::AppOpenSdk::Install(mAppOpen.get());
    // The pause callback holds this bare pointer, so the subscription must not outlive mAppOpen;
    // OnDestroy ends it.
    sdk::LocalAppOpenSdk* appOpen = mAppOpen.get();
    mPause =
        rr::ApplicationEvents::OnPause([appOpen](bool paused) { appOpen->SetApplicationPaused(paused); });
}

void SdkHost::Update() {
    if (mAnalytics) {
        mAnalytics->Pump();
    }
    // CreateAds makes both ad SDKs together, so this test covers mAppOpen too.
    if (mAds) {
        mAds->Pump();
        mAppOpen->Pump();
    }
}

void SdkHost::OnDestroy() {
    Uninstall<sdk::AnalyticsSdk>(mAnalytics);
    Uninstall<sdk::AdsSdk>(mAds);
    Uninstall<sdk::AppOpenSdk>(mAppOpen);
    mPause = {};
}
