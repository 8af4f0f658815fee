#pragma once

// The attribution SDK's own component: set up with the application id, the
// developer key and the conversion-data option before its object wakes, it
// starts the attribution stand-in by itself on Awake (its in-app events and
// the uninstall token go to a JSON-lines file in folder) and uninstalls it
// when destroyed. Lives on its own object that survives scene loads.

#include "engine/scene/Component.h"
#include "sdk/LocalAttributionSdk.h"

#include <filesystem>
#include <memory>

class AttributionHost : public rr::ComponentOf<AttributionHost> {
public:
    static constexpr const char* kObjectName = "AttributionHost";
    static constexpr const char* kFile = "attribution.jsonl";

    std::filesystem::path folder;
    sdk::AttributionSdk::Configuration configuration;

    void Awake() override;
    void OnDestroy() override;

    sdk::LocalAttributionSdk* GetAttribution() const { return mAttribution.get(); }

private:
    // Shared only so the component stays copyable for templates.
    std::shared_ptr<sdk::LocalAttributionSdk> mAttribution;
};
