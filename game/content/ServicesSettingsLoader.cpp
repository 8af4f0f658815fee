/*
 * Builds the settings for attribution, analytics and ads from a JSON file with environment
 * variables laid over it. ApplyEnvironment edits the parsed document before a reader is put on it,
 * so a value from a variable passes the same checks as one from the file. Read then walks the
 * three sections, and the first bad field ends the reading with a ContentError. Load wraps Read
 * for the running game and turns that error into a log line and default settings.
 */
#include "game/content/ServicesSettingsLoader.h"

#include "engine/base/Log.h"
#include "game/content/AssetPaths.h"
#include "game/content/ContentError.h"
#include "game/content/DataReader.h"
#include "sdk/LocalAttributionSdk.h"
#include "sdk/MaskedKey.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Json = DataReader::Json;

// A variable that replaces one field; text variables are taken as they are,
// the others are read as JSON (true, 0.25).
struct Override {
    // The name as the environment knows it; it also appears in the source label when the variable
    // is applied.
    const char* variable;
    // Paths of two keys are padded with nullptr, which is where FieldOf stops.
    std::array<const char*, 3> path; // object keys, the last one the field
    // Set for identifiers, keys and names. Read as JSON, an id made up of digits would become a
    // number and fail the check for a string.
    bool text;
};

// Fields without a row here can be changed in the file alone, such as fetchConversionData or the
// rewarded interstitial unit.
constexpr std::array<Override, 13> kOverrides{{
    {"RINGROAD_ATTRIBUTION_APP_ID", {"attribution", "appId", nullptr}, true},
    {"RINGROAD_ATTRIBUTION_DEV_KEY", {"attribution", "devKey", nullptr}, true},
    {"RINGROAD_ANALYTICS_SERVICE_SINK", {"analytics", "serviceSink", nullptr}, false},
    {"RINGROAD_ANALYTICS_DEBUG_SINK", {"analytics", "debugSink", nullptr}, false},
    {"RINGROAD_ANALYTICS_CHECK_DELAY", {"analytics", "dependencyCheck", "delaySeconds"}, false},
    {"RINGROAD_ANALYTICS_CHECK_RESULT", {"analytics", "dependencyCheck", "result"}, true},
    {"RINGROAD_ADS_ENABLED", {"ads", "enabled", nullptr}, false},
    {"RINGROAD_ADS_SDK_KEY", {"ads", "mediation", "sdkKey"}, true},
    {"RINGROAD_ADS_INTERSTITIAL_UNIT_ID", {"ads", "mediation", "interstitialUnitId"}, true},
    {"RINGROAD_ADS_REWARDED_UNIT_ID", {"ads", "mediation", "rewardedUnitId"}, true},
    {"RINGROAD_ADS_BANNER_UNIT_ID", {"ads", "mediation", "bannerUnitId"}, true},
    {"RINGROAD_ADS_APP_OPEN_UNITS", {"ads", "appOpenUnits", nullptr}, false},
    {"RINGROAD_ADS_FILL_RATE", {"ads", "standIn", "fillRate"}, false},
}};

// The field at path, created if absent; nullptr when an object on the way is
// something else (the reader then names that object).
Json* FieldOf(Json& document, const std::array<const char*, 3>& path) {
    Json* target = &document;
    for (const char* key : path) {
        if (key == nullptr) {
            break;
        }
        // Indexing a JSON value that is neither an object nor null by key would throw, so the walk
        // stops here. A null is refused as well: if "ads" is absent, the step before has just
        // created it as null, and the next key ends the walk.
        if (!target->is_object()) {
            return nullptr;
        }
        // Indexing adds a missing key with a null value, which is how a field absent from the file
        // can still be set by its variable.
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
        // An empty variable counts as unset, so a field cannot be blanked through the environment.
        if (value == nullptr || *value == '\0') {
            continue;
        }
        Json* target = FieldOf(document, entry.path);
        // The variable is passed over and stays out of the label, since nothing was written; the
        // section's reader reports the misplaced value.
        if (target == nullptr) {
            continue;
        }
        if (entry.text) {
            *target = value;
        } else {
            // Not JSON: kept as text, so the field's check names what it got.
            *target = Json::parse(value, nullptr, false);
            // With exceptions switched off, parse marks bad input as discarded. So true becomes a
            // boolean and 0.25 a number, while yes is stored as the string "yes" and then fails
            // the field's own check.
            if (target->is_discarded()) {
                *target = value;
            }
        }
        // The first variable opens the bracket and later ones follow a comma, giving for example
        // "services.json (with $RINGROAD_ADS_ENABLED, $RINGROAD_ADS_FILL_RATE)". Only names are
        // listed, never values, because some of them are keys.
        applied += (applied.empty() ? " (with $" : ", $") + std::string(entry.variable);
    }
    return applied.empty() ? file : file + applied + ")";
}

// Fills outAttribution field by field. A failure part way leaves it half filled, which does no
// harm because the error also abandons the settings object in Read.
void ReadAttribution(const DataReader& reader, sdk::AttributionSdk::Configuration& outAttribution) {
    reader.AllowOnly({"appId", "devKey", "fetchConversionData"});
    outAttribution.appId = reader.String("appId");
    if (outAttribution.appId.empty()) {
        reader.Fail("appId", "must not be empty");
    }
    outAttribution.devKey = reader.String("devKey");
    if (!sdk::LocalAttributionSdk::IsDevKey(outAttribution.devKey)) {
        // The message carries the masked form, as it ends up in the log through Load.
        reader.Fail("devKey", "must be 22 letters and digits, not " + sdk::MaskedKey(outAttribution.devKey));
    }
    outAttribution.fetchConversionData = reader.Bool("fetchConversionData");
}

// Writes to both the sink switches at the top of outSettings and the nested analytics part, which
// is why it takes the whole settings object.
void ReadAnalytics(const DataReader& reader, ServicesSettings& outSettings) {
    reader.AllowOnly({"serviceSink", "debugSink", "dependencyCheck"});
    outSettings.serviceSink = reader.Bool("serviceSink");
    outSettings.debugSink = reader.Bool("debugSink");
    const DataReader check = reader.Object("dependencyCheck");
    check.AllowOnly({"delaySeconds", "result"});
    outSettings.analytics.checkDelaySeconds = check.Float("delaySeconds", {0.0f, 60.0f});
    using Outcome = sdk::LocalAnalyticsSdk::CheckOutcome;
    // Choice gives the position of the matched name, so this array must keep the same order as the
    // names passed to it below: "unavailable" is position 1 and picks Outcome::Unavailable.
    static constexpr std::array kOutcomes{Outcome::Available, Outcome::Unavailable, Outcome::Fault};
    outSettings.analytics.checkOutcome =
        kOutcomes[static_cast<std::size_t>(check.Choice("result", {"available", "unavailable", "fault"}))];
}

// Upper-case A to F is refused. The cast to unsigned char matters because isdigit is undefined for
// negative values, which a plain char outside ASCII can have.
bool IsUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

// Checks the form alone, 86 characters from letters, digits, hyphen and underscore; whether the
// key belongs to an account is not tested.
bool IsSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

// A publisher id and a slot number: "ca-app-pub-" 16 digits "/" 10 digits.
bool IsAppOpenUnitId(const std::string& id) {
    // The prefix is 11 characters long, which fixes the offsets below: 16 digits at 11 to 26, the
    // slash at 27, 10 digits at 28 to 37, 38 characters in total.
    static constexpr std::string_view kPrefix = "ca-app-pub-";
    const auto digits = [&id](std::size_t from, std::size_t count) {
        return std::all_of(id.begin() + static_cast<std::ptrdiff_t>(from),
                           id.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    // The length test has to come first. The later tests index up to position 37 without a bounds
    // check, and && keeps them from running on a shorter string.
    return id.size() == 38 && id.starts_with(kPrefix) && digits(11, 16) && id[27] == '/' && digits(28, 10);
}

// A unit id of 16 lower-case hexadecimal digits; optional ones may be empty
// (the format is off). Never shown in full.
std::string UnitId(const DataReader& reader, std::string_view key, bool optional) {
    std::string id = reader.String(key);
    // An empty id passes only where optional is set; an id that is present must be well formed in
    // either case.
    if (!(optional && id.empty()) && !IsUnitId(id)) {
        reader.Fail(key, std::string("must be 16 lower-case hexadecimal digits") +
                             (optional ? " or empty" : "") + ", not " + sdk::MaskedKey(id));
    }
    return id;
}

// Interstitial, rewarded and banner units are required, while rewarded interstitial and mrec may
// be left empty to switch that format off. The keys must be present even then.
void ReadMediation(const DataReader& reader, AdsSettings& outAds) {
    reader.AllowOnly({"sdkKey", "interstitialUnitId", "rewardedUnitId", "rewardedInterstitialUnitId",
                      "bannerUnitId", "mrecUnitId"});
    outAds.sdkKey = reader.String("sdkKey");
    if (!IsSdkKey(outAds.sdkKey)) {
        reader.Fail("sdkKey", "must be 86 letters, digits, hyphens and underscores, not " +
                                  sdk::MaskedKey(outAds.sdkKey));
    }
    outAds.interstitialUnitId = UnitId(reader, "interstitialUnitId", false);
    outAds.rewardedUnitId = UnitId(reader, "rewardedUnitId", false);
    outAds.rewardedInterstitialUnitId = UnitId(reader, "rewardedInterstitialUnitId", true);
    outAds.bannerUnitId = UnitId(reader, "bannerUnitId", false);
    outAds.mrecUnitId = UnitId(reader, "mrecUnitId", true);
}

// Takes the reader of the whole ads section, because the list is a field of that section and not
// an object of its own.
void ReadAppOpenUnits(const DataReader& reader, AdsSettings& outAds) {
    for (const DataReader& unit : reader.Objects("appOpenUnits")) {
        unit.AllowOnly({"id", "outcome"});
        const std::string id = unit.String("id");
        if (!IsAppOpenUnitId(id)) {
            unit.Fail("id", "must be ca-app-pub-, 16 digits, / and 10 digits, not " + sdk::MaskedKey(id));
        }
        // Units are kept in file order, and a failing unit is listed here as well as in
        // failingUnits.
        outAds.appOpenUnitIds.push_back(id);
        // Position 1 is "failed"; reordering the two names would swap which units fail.
        if (unit.Choice("outcome", {"loaded", "failed"}) == 1) {
            outAds.appOpen.failingUnits.push_back(id);
        }
    }
}

// Splits one section of the file over two targets: the mediation settings and, for the two appOpen
// fields, the app-open settings.
void ReadStandIn(const DataReader& reader, AdsSettings& outAds) {
    reader.AllowOnly({"loadLatencySeconds", "fillRate", "loadFailureCode", "displayFailureRate",
                      "watchToReward", "showSeconds", "revenue", "appOpenLoadLatencySeconds",
                      "appOpenShowSeconds"});
    sdk::LocalAdsSdk::Settings& mediation = outAds.mediation;
    mediation.loadLatencySeconds = reader.Float("loadLatencySeconds", {0.0f, 60.0f});
    mediation.fillRate = reader.Float("fillRate", {0.0f, 1.0f});
    const std::string code = reader.String("loadFailureCode");
    const std::optional<sdk::AdErrorCode> parsed = sdk::AdErrorCodeFromName(code);
    // Fail throws, so parsed holds a value by the time it is dereferenced below.
    if (!parsed) {
        reader.Fail("loadFailureCode", "must name an error code such as NoFill, not '" + code + "'");
    }
    mediation.loadFailureCode = *parsed;
    mediation.displayFailureRate = reader.Float("displayFailureRate", {0.0f, 1.0f});
    mediation.watchToReward = reader.Bool("watchToReward");
    mediation.showSeconds = reader.Float("showSeconds", {0.0f, 120.0f});
    mediation.revenue = reader.Float("revenue", {0.0f, 100.0f});
    outAds.appOpen.loadLatencySeconds = reader.Float("appOpenLoadLatencySeconds", {0.0f, 60.0f});
    outAds.appOpen.showSeconds = reader.Float("appOpenShowSeconds", {0.0f, 120.0f});
}

void ReadAds(const DataReader& reader, AdsSettings& outAds) {
    reader.AllowOnly({"enabled", "mediation", "appOpenUnits", "standIn"});
    ReadMediation(reader.Object("mediation"), outAds);
    ReadAppOpenUnits(reader, outAds);
    ReadStandIn(reader.Object("standIn"), outAds);
    // The switch is read after the other sections, so their fields must be valid even in a file
    // that turns ads off.
    outAds.enabled = reader.Bool("enabled");
}

} // namespace

ServicesSettings ServicesSettingsLoader::Read(const std::filesystem::path& file,
                                              const Environment& environment) {
    Json document = DataReader::Load(file);
    // Must run before the reader is made: it changes the document and yields the source name that
    // the reader puts in its messages.
    const std::string source = ApplyEnvironment(document, file.string(), environment);
    const DataReader top(source, "", document);
    top.AllowOnly({"attribution", "analytics", "ads"});
    ServicesSettings settings;
    ReadAttribution(top.Object("attribution"), settings.attribution);
    ReadAnalytics(top.Object("analytics"), settings);
    ReadAds(top.Object("ads"), settings.ads);
    // Reached only when every section has passed, so a settings object with this set by Read is a
    // complete one.
    settings.enabled = true;
    return settings;
}

ServicesSettings ServicesSettingsLoader::Load() {
    try {
        // Resolving the path is inside the try as well, so a ContentError raised there is handled
        // like one from the file's contents.
        return Read(AssetPaths::Resolve(kFile), [](const char* name) { return std::getenv(name); });
    } catch (const ContentError& error) {
        rr::Log::Error(std::string(error.what()) + "; analytics, attribution and ads are off for this run");
        // The partly read settings are dropped and defaults returned, so valid sections do not
        // survive an error in another one. Exceptions other than ContentError pass through to the
        // caller.
        return {};
    }
}
