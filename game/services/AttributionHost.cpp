/*
 * Installs an attribution SDK on waking and withdraws it on destruction.
 */
#include "game/services/AttributionHost.h"

void AttributionHost::Awake() {
    mAttribution = std::make_shared<sdk::LocalAttributionSdk>(folder / kFile);
    sdk::AttributionSdk::Install(mAttribution.get());
    mAttribution->Start(configuration);
}

void AttributionHost::OnDestroy() {
    // An SDK that something else installed in the meantime stays in place.
    if (mAttribution && sdk::AttributionSdk::Current() == mAttribution.get()) {
        sdk::AttributionSdk::Install(nullptr);
    }
}
