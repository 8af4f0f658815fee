#include "game/content/ServicesSettingsLoader.h"

#include "engine/base/Log.h"
#include "game/content/AssetPaths.h"
#include "game/content/ContentError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

constexpr const char* kGood = R"({
  "attribution": {"appId": "app-placeholder", "devKey": "Abcdefghij0123456789XY", "fetchConversionData": true},
  "analytics": {"serviceSink": true, "debugSink": false,
                "dependencyCheck": {"delaySeconds": 0.5, "result": "available"}}
})";

class ServicesSettingsLoaderTest : public ::testing::Test {
protected:
    ServicesSettingsLoaderTest() {
        file = std::filesystem::temp_directory_path() / ("rr-services-" + std::to_string(getpid()) + ".json");
    }
    ~ServicesSettingsLoaderTest() override { std::filesystem::remove(file); }

    ServicesSettings Read(const std::string& text, std::map<std::string, std::string> variables = {}) {
        std::ofstream(file) << text;
        environment = std::move(variables);
        return ServicesSettingsLoader::Read(file, [this](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
    }

    std::filesystem::path file;
    std::map<std::string, std::string> environment;
};

TEST_F(ServicesSettingsLoaderTest, TheShippedSettingsReadWithAnalyticsOn) {
    const ServicesSettings settings =
        ServicesSettingsLoader::Read(AssetPaths::Resolve(ServicesSettingsLoader::kFile),
                                     [](const char*) { return static_cast<const char*>(nullptr); });
    EXPECT_TRUE(settings.enabled);
    EXPECT_TRUE(settings.serviceSink);
    EXPECT_FALSE(settings.debugSink);
    EXPECT_EQ(settings.attribution.devKey.size(), 22u);
    EXPECT_TRUE(settings.attribution.fetchConversionData);
}

TEST_F(ServicesSettingsLoaderTest, TheEnvironmentOverridesTheFile) {
    const ServicesSettings settings = Read(kGood, {{"RINGROAD_ATTRIBUTION_DEV_KEY", "Zyxwvutsrq9876543210AB"},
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
        std::string message; // after the file name
    };
    const std::string good = kGood;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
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
        {good,
         {{"RINGROAD_ANALYTICS_DEBUG_SINK", "yes"}},
         " (with $RINGROAD_ANALYTICS_DEBUG_SINK): analytics.debugSink:"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.text, c.variables);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(file.string() + c.message, 0), 0u) << message;
            EXPECT_EQ(message.find("Short9876543210"), std::string::npos) << message;
            EXPECT_EQ(message.find("Abcdefghij0123456789"), std::string::npos) << message;
        }
    }
}

TEST_F(ServicesSettingsLoaderTest, AMissingFileNamesItself) {
    try {
        ServicesSettingsLoader::Read(file, [](const char*) { return static_cast<const char*>(nullptr); });
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": (file): ", 0), 0u) << error.what();
    }
}

} // namespace
