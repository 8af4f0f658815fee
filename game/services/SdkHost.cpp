#include "game/services/SdkHost.h"

#include "engine/timing/Time.h"

void SdkHost::Awake() {
    mAnalytics = std::make_shared<sdk::LocalAnalyticsSdk>(folder / kEventsFile, settings.analytics,
                                                          [] { return rr::Time::UnscaledNow(); });
    mAttribution = std::make_shared<sdk::LocalAttributionSdk>(folder / kAttributionFile);
    sdk::AnalyticsSdk::Install(mAnalytics.get());
    sdk::AttributionSdk::Install(mAttribution.get());
    mAttribution->Start(settings.attribution);
}

void SdkHost::Update() {
    mAnalytics->Pump();
}

void SdkHost::OnDestroy() {
    if (sdk::AnalyticsSdk::Current() == mAnalytics.get()) {
        sdk::AnalyticsSdk::Install(nullptr);
    }
    if (sdk::AttributionSdk::Current() == mAttribution.get()) {
        sdk::AttributionSdk::Install(nullptr);
    }
}
