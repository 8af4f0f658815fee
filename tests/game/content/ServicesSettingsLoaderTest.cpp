/*
 * Checks how the settings for attribution, analytics and ads are read from JSON, overridden by
 * environment variables and refused when wrong. The fixture writes a text to a temporary file and
 * hands the loader a lookup function in place of the real environment, so a test decides exactly
 * which variables are set. Good settings are compared field by field. Bad ones must raise a
 * ContentError that starts with the file's name, points to the field and shows no more than the
 * start of a key.
 */
#include "game/content/ServicesSettingsLoader.h"

#include "engine/base/Log.h"
#include "game/content/AssetPaths.h"
#include "game/content/ContentError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The valid starting point for the tests below. The bad cases swap the first match of a piece of
// this text, so a value added further up can make them change the wrong field. The sink flags, for
// example, are told apart by including their names in the match.
constexpr const char* kGoodSettings = R"({
  "attribution": {"appId": "app-placeholder", "devKey": "Abcdefghij0123456789XY", "fetchConversionData": true},
  "analytics": {"serviceSink": true, "debugSink": false,
                "dependencyCheck": {"delaySeconds": 0.5, "result": "available"}},
  "ads": {"enabled": true,
          "mediation": {"sdkKey": "AbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghAbcdEfghijkl-_",
                        "interstitialUnitId": "0123456789abcdef", "rewardedUnitId": "fedcba9876543210",
                        "rewardedInterstitialUnitId": "", "bannerUnitId": "00112233aabbccdd", "mrecUnitId": ""},
          "appOpenUnits": [{"id": "ca-app-pub-1234567890123456/0000000001", "outcome": "failed"},
                           {"id": "ca-app-pub-1234567890123456/0000000002", "outcome": "loaded"}],
          "standIn": {"loadLatencySeconds": 1, "fillRate": 0.75, "loadFailureCode": "NoNetwork",
                      "displayFailureRate": 0, "watchToReward": false, "showSeconds": 4, "revenue": 0.01,
                      "appOpenLoadLatencySeconds": 0.25, "appOpenShowSeconds": 2}}
})";

class ServicesSettingsLoaderTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file.
    ServicesSettingsLoaderTest() {
        file = std::filesystem::temp_directory_path() / ("rr-services-" + std::to_string(getpid()) + ".json");
    }
    // Removing a file that does not exist is not an error, which matters for the test that never
    // writes one.
    ~ServicesSettingsLoaderTest() override { std::filesystem::remove(file); }

    ServicesSettings Read(const std::string& text, std::map<std::string, std::string> variables = {}) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(file) << text;
        // The whole map is replaced on each call, so no variable is carried over from an earlier
        // read. It is a member because the lookup returns pointers into its strings, which have to
        // stay valid while the loader uses them.
        environment = std::move(variables);
        return ServicesSettingsLoader::Read(file, [this](const char* name) -> const char* {
            const auto found = environment.find(name);
            // A null pointer stands for a variable that is not set, as with getenv.
            return found == environment.end() ? nullptr : found->second.c_str();
        });
    }

    std::filesystem::path file;
    std::map<std::string, std::string> environment;
};

TEST_F(ServicesSettingsLoaderTest, TheShippedSettingsReadWithAnalyticsOn) {
    // The lookup finds nothing, so the result depends on the shipped file alone and not on
    // variables set on the machine running the test.
    const ServicesSettings settings =
        ServicesSettingsLoader::Read(AssetPaths::Resolve(ServicesSettingsLoader::kFile),
                                     [](const char*) { return static_cast<const char*>(nullptr); });
    EXPECT_TRUE(settings.enabled);
    EXPECT_TRUE(settings.serviceSink);
    EXPECT_FALSE(settings.debugSink);
    // The lengths are the ones the loader insists on, 22 here and 86 for the ad key below, as the
    // refusal messages further down show.
    EXPECT_EQ(settings.attribution.devKey.size(), 22u);
    EXPECT_TRUE(settings.attribution.fetchConversionData);
    EXPECT_TRUE(settings.ads.enabled);
    EXPECT_EQ(settings.ads.sdkKey.size(), 86u);
    EXPECT_EQ(settings.ads.appOpenUnitIds.size(), 3u);
    EXPECT_TRUE(settings.ads.rewardedInterstitialUnitId.empty()) << "the format is off";
    EXPECT_TRUE(settings.ads.mrecUnitId.empty()) << "the format is off";
}

TEST_F(ServicesSettingsLoaderTest, TheAdSettingsReadInTheirFormsAndTheEnvironmentOverridesThem) {
    const ServicesSettings fromFile = Read(kGoodSettings);
    EXPECT_EQ(fromFile.ads.appOpenUnitIds,
              (std::vector<std::string>{"ca-app-pub-1234567890123456/0000000001",
                                        "ca-app-pub-1234567890123456/0000000002"}));
    // Both units stay in the list of ids, in the file's order, and only the one whose outcome is
    // "failed" is listed here too.
    EXPECT_EQ(fromFile.ads.appOpen.failingUnits,
              std::vector<std::string>{"ca-app-pub-1234567890123456/0000000001"});
    // The file holds the error code by name, and the loader turns that name into the enum value.
    EXPECT_EQ(fromFile.ads.mediation.loadFailureCode, sdk::AdErrorCode::NoNetwork);
    EXPECT_FALSE(fromFile.ads.mediation.watchToReward);
    EXPECT_DOUBLE_EQ(fromFile.ads.mediation.fillRate, 0.75);

    // Variables arrive as text and must end up as the field's own type. The app open units come as
    // a JSON array that replaces the file's list as a whole, so two units become one and are not
    // joined to the new one.
    const ServicesSettings overridden = Read(
        kGoodSettings, {{"RINGROAD_ADS_REWARDED_UNIT_ID", "aaaaaaaaaaaaaaaa"},
                        {"RINGROAD_ADS_FILL_RATE", "0"},
                        {"RINGROAD_ADS_ENABLED", "false"},
                        {"RINGROAD_ADS_APP_OPEN_UNITS", R"([{"id": "ca-app-pub-1111111111111111/2222222222",
                                                          "outcome": "loaded"}])"}});
    EXPECT_EQ(overridden.ads.rewardedUnitId, "aaaaaaaaaaaaaaaa");
    // A zero is a real value and replaces the file's 0.75, unlike an empty text, which leaves the
    // file's value in place.
    EXPECT_DOUBLE_EQ(overridden.ads.mediation.fillRate, 0.0);
    EXPECT_FALSE(overridden.ads.enabled);
    EXPECT_EQ(overridden.ads.appOpenUnitIds,
              std::vector<std::string>{"ca-app-pub-1111111111111111/2222222222"});
}

TEST_F(ServicesSettingsLoaderTest, TheEnvironmentOverridesTheFile) {
    // The file has the debug sink off and the service sink on. The first is turned on by its
    // variable, while the second has an empty variable and must stay on.
    const ServicesSettings settings =
        Read(kGoodSettings, {{"RINGROAD_ATTRIBUTION_DEV_KEY", "Zyxwvutsrq9876543210AB"},
                             {"RINGROAD_ATTRIBUTION_APP_ID", "other-app"},
                             {"RINGROAD_ANALYTICS_DEBUG_SINK", "true"},
                             {"RINGROAD_ANALYTICS_CHECK_DELAY", "2"},
                             {"RINGROAD_ANALYTICS_CHECK_RESULT", "fault"},
                             {"RINGROAD_ANALYTICS_SERVICE_SINK", ""}});
    EXPECT_EQ(settings.attribution.devKey, "Zyxwvutsrq9876543210AB");
    EXPECT_EQ(settings.attribution.appId, "other-app");
    EXPECT_TRUE(settings.debugSink);
    EXPECT_TRUE(settings.serviceSink) << "an empty variable counts as unset";
    EXPECT_EQ(settings.analytics.checkDelaySeconds, 2.0);
    EXPECT_EQ(settings.analytics.checkOutcome, sdk::LocalAnalyticsSdk::CheckOutcome::Fault);
}

TEST_F(ServicesSettingsLoaderTest, BadSettingsNameTheFileTheFieldAndNeverTheWholeKey) {
    struct Case {
        std::string text;
        std::map<std::string, std::string> variables;
        // For a value from a variable this part also names the variable, so that nobody looks for
        // the mistake in the file.
        std::string message; // after the file name
    };
    const std::string good = kGoodSettings;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // Only the first match is replaced. A piece that is not in the text makes find return
        // npos, and replace then throws out_of_range, so an outdated case stops the test instead
        // of passing unnoticed.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A refused key appears as its first four characters and its length: "Short9876543210" becomes
    // "Shor" and 15 characters. The changed ad key keeps its 86 characters and the upper-case unit
    // id its 16, so those two cases test the allowed characters and not the length.
    const Case cases[] = {
        {"{", {}, ": (json): line 1, column "},
        {"[]", {}, ": (root): "},
        {with("\"appId\": \"app-placeholder\"", "\"appId\": \"\""),
         {},
         ": attribution.appId: must not be empty"},
        {with("Abcdefghij0123456789XY", "Abcdefghij0123456789"),
         {},
         ": attribution.devKey: must be 22 letters and digits, not Abcd\u2026 (20 characters)"},
        {with("\"available\"", "\"maybe\""), {}, ": analytics.dependencyCheck.result: must be"},
        {with("0.5", "90"), {}, ": analytics.dependencyCheck.delaySeconds:"},
        {with("\"debugSink\": false", "\"debugSink\": false, \"extra\": 1"), {}, ": analytics.extra:"},
        {good,
         {{"RINGROAD_ATTRIBUTION_DEV_KEY", "Short9876543210"}},
         " (with $RINGROAD_ATTRIBUTION_DEV_KEY): attribution.devKey: must be 22 letters and digits, not "
         "Shor\u2026 (15 characters)"},
        {with("AbcdEfghAbcd", "AbcdEfgh!bcd"),
         {},
         ": ads.mediation.sdkKey: must be 86 letters, digits, hyphens"},
        {with("fedcba9876543210", "FEDCBA9876543210"),
         {},
         ": ads.mediation.rewardedUnitId: must be 16 lower-case hexadecimal digits, not FEDC\u2026 (16 "
         "characters)"},
        {with("/0000000002", "/2"), {}, ": ads.appOpenUnits[1].id: must be ca-app-pub-"},
        {with("\"failed\"", "\"maybe\""), {}, ": ads.appOpenUnits[0].outcome: must be"},
        {with("\"NoNetwork\"", "\"Offline\""), {}, ": ads.standIn.loadFailureCode: must name an error code"},
        {with("\"fillRate\": 0.75", "\"fillRate\": 2"), {}, ": ads.standIn.fillRate:"},
        {good,
         {{"RINGROAD_ADS_SDK_KEY", "Short9876543210"}},
         " (with $RINGROAD_ADS_SDK_KEY): ads.mediation.sdkKey: must be 86 letters, digits, hyphens and "
         "underscores, "
         "not Shor\u2026 (15 characters)"},
        {good,
         {{"RINGROAD_ANALYTICS_DEBUG_SINK", "yes"}},
         " (with $RINGROAD_ANALYTICS_DEBUG_SINK): analytics.debugSink:"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.text, c.variables);
            // This records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the expected text.
            EXPECT_EQ(message.rfind(file.string() + c.message, 0), 0u) << message;
            EXPECT_EQ(message.find("Short9876543210"), std::string::npos) << message;
            // This piece is the shortened key of one case and also the start of the good key, so
            // it catches either of them in a message.
            EXPECT_EQ(message.find("Abcdefghij0123456789"), std::string::npos) << message;
            // The changed ad key still contains this run of letters after the replaced character,
            // so printing that key in full would be noticed.
            EXPECT_EQ(message.find("AbcdEfghAbcdEfgh"), std::string::npos) << message;
        }
    }
}

TEST_F(ServicesSettingsLoaderTest, AMissingFileNamesItself) {
    try {
        // Nothing has been written in this test, and each earlier test removed its file when it
        // ended, so the path does not exist. The cast gives the lambda the return type const
        // char*.
        ServicesSettingsLoader::Read(file, [](const char*) { return static_cast<const char*>(nullptr); });
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ContentError& error) {
        // The word in brackets takes the place of a field name, as (json) and (root) do for texts
        // that cannot be tied to one field.
        EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": (file): ", 0), 0u) << error.what();
    }
}

} // namespace
