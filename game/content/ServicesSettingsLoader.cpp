#include "game/content/ServicesSettingsLoader.h"

#include "engine/base/Log.h"
#include "game/content/AssetPaths.h"
#include "game/content/ContentError.h"
#include "game/content/DataReader.h"
#include "sdk/LocalAttributionSdk.h"
#include "sdk/MaskedKey.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Json = DataReader::Json;

// A variable that replaces one field; text variables are taken as they are,
// the others are read as JSON (true, 0.25).
struct Override {
    const char* variable;
    std::array<const char*, 3> path; // object keys, the last one the field
    bool text;
};

constexpr std::array<Override, 6> kOverrides{{
    {"RINGROAD_ATTRIBUTION_APP_ID", {"attribution", "appId", nullptr}, true},
    {"RINGROAD_ATTRIBUTION_DEV_KEY", {"attribution", "devKey", nullptr}, true},
    {"RINGROAD_ANALYTICS_SERVICE_SINK", {"analytics", "serviceSink", nullptr}, false},
    {"RINGROAD_ANALYTICS_DEBUG_SINK", {"analytics", "debugSink", nullptr}, false},
    {"RINGROAD_ANALYTICS_CHECK_DELAY", {"analytics", "dependencyCheck", "delaySeconds"}, false},
    {"RINGROAD_ANALYTICS_CHECK_RESULT", {"analytics", "dependencyCheck", "result"}, true},
}};

// The field at path, created if absent; nullptr when an object on the way is
// something else (the reader then names that object).
Json* FieldOf(Json& document, const std::array<const char*, 3>& path) {
    Json* target = &document;
    for (const char* key : path) {
        if (key == nullptr) {
            break;
        }
        if (!target->is_object()) {
            return nullptr;
        }
        target = &(*target)[key];
    }
    return target;
}

// Writes the variables that are set into document; returns the label the
// messages give the source: the file, and the variables applied.
std::string ApplyEnvironment(Json& document, const std::string& file,
                             const ServicesSettingsLoader::Environment& environment) {
    std::string applied;
    for (const Override& entry : kOverrides) {
        const char* value = environment(entry.variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        Json* target = FieldOf(document, entry.path);
        if (target == nullptr) {
            continue;
        }
        if (entry.text) {
            *target = value;
        } else {
            // Not JSON: kept as text, so the field's check names what it got.
            *target = Json::parse(value, nullptr, false);
            if (target->is_discarded()) {
                *target = value;
            }
        }
        applied += (applied.empty() ? " (with $" : ", $") + std::string(entry.variable);
    }
    return applied.empty() ? file : file + applied + ")";
}

void ReadAttribution(const DataReader& reader, sdk::AttributionSdk::Configuration& outAttribution) {
    reader.AllowOnly({"appId", "devKey", "fetchConversionData"});
    outAttribution.appId = reader.String("appId");
    if (outAttribution.appId.empty()) {
        reader.Fail("appId", "must not be empty");
    }
    outAttribution.devKey = reader.String("devKey");
    if (!sdk::LocalAttributionSdk::IsDevKey(outAttribution.devKey)) {
        reader.Fail("devKey", "must be 22 letters and digits, not " + sdk::MaskedKey(outAttribution.devKey));
    }
    outAttribution.fetchConversionData = reader.Bool("fetchConversionData");
}

void ReadAnalytics(const DataReader& reader, ServicesSettings& outSettings) {
    reader.AllowOnly({"serviceSink", "debugSink", "dependencyCheck"});
    outSettings.serviceSink = reader.Bool("serviceSink");
    outSettings.debugSink = reader.Bool("debugSink");
    const DataReader check = reader.Object("dependencyCheck");
    check.AllowOnly({"delaySeconds", "result"});
    outSettings.analytics.checkDelaySeconds = check.Float("delaySeconds", {0.0f, 60.0f});
    using Outcome = sdk::LocalAnalyticsSdk::CheckOutcome;
    static constexpr std::array kOutcomes{Outcome::Available, Outcome::Unavailable, Outcome::Fault};
    outSettings.analytics.checkOutcome =
        kOutcomes[static_cast<std::size_t>(check.Choice("result", {"available", "unavailable", "fault"}))];
}

} // namespace

ServicesSettings ServicesSettingsLoader::Read(const std::filesystem::path& file,
                                              const Environment& environment) {
    Json document = DataReader::Load(file);
    const std::string source = ApplyEnvironment(document, file.string(), environment);
    const DataReader top(source, "", document);
    top.AllowOnly({"attribution", "analytics"});
    ServicesSettings settings;
    ReadAttribution(top.Object("attribution"), settings.attribution);
    ReadAnalytics(top.Object("analytics"), settings);
    settings.enabled = true;
    return settings;
}

ServicesSettings ServicesSettingsLoader::Load() {
    try {
        return Read(AssetPaths::Resolve(kFile), [](const char* name) { return std::getenv(name); });
    } catch (const ContentError& error) {
        rr::Log::Error(std::string(error.what()) + "; analytics and attribution are off for this run");
        return {};
    }
}
