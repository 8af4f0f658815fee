#pragma once

// Owns the SDK stand-ins of the run: makes them the process's current
// analytics and attribution SDKs on Awake (starting attribution with its
// configuration), pumps the analytics SDK every frame (the only place its
// notifications come from), and uninstalls them when destroyed.
//
// Set up before its object wakes: folder (the data directory's folder for
// the JSON-lines files) and settings.

#include "engine/scene/Component.h"
#include "game/services/ServicesSettings.h"
#include "sdk/LocalAnalyticsSdk.h"
#include "sdk/LocalAttributionSdk.h"

#include <filesystem>
#include <memory>

class SdkHost : public rr::ComponentOf<SdkHost> {
public:
    static constexpr const char* kEventsFile = "events.jsonl";
    static constexpr const char* kAttributionFile = "attribution.jsonl";

    std::filesystem::path folder;
    ServicesSettings settings;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    sdk::LocalAnalyticsSdk* GetAnalytics() const { return mAnalytics.get(); }
    sdk::LocalAttributionSdk* GetAttribution() const { return mAttribution.get(); }

private:
    // Shared only so the component stays copyable for templates; a
    // prototype is never awoken and holds none.
    std::shared_ptr<sdk::LocalAnalyticsSdk> mAnalytics;
    std::shared_ptr<sdk::LocalAttributionSdk> mAttribution;
};
