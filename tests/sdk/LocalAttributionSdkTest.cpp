/*
 * Checks that the file-backed attribution SDK starts only with a usable configuration and keeps
 * its keys out of both the log and the file. Start decides whether later calls count: after a
 * refusal events are dropped, and after a success events and the uninstall token are appended as
 * JSON lines. The tests watch the log through a LogCapture and read the file back as text. The
 * masking of a key is also tested by itself at the end.
 */
#include "sdk/LocalAttributionSdk.h"

#include "engine/base/Log.h"
#include "sdk/MaskedKey.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// A well-formed key for these tests: 22 characters, letters and digits only. The bad keys below
// each break one of these two rules or are empty.
constexpr const char* kKey = "Abcdefghij0123456789XY";

// The directory is only cleared and never created here, so a file that exists after a test was
// written by the SDK.
class LocalAttributionSdkTest : public ::testing::Test {
protected:
    LocalAttributionSdkTest() {
        file = std::filesystem::temp_directory_path() /
               ("rr-attribution-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "attribution.jsonl";
        std::filesystem::remove_all(file.parent_path());
    }
    ~LocalAttributionSdkTest() override { std::filesystem::remove_all(file.parent_path()); }

    std::string Text() const {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path file;
};

TEST_F(LocalAttributionSdkTest, ABadConfigurationIsRefusedWithTheKeyMasked) {
    struct Case {
        sdk::AttributionSdk::Configuration configuration;
        std::string problem;
    };
    // The second key is one character short, while the third has the right length but ends in a
    // character that is neither letter nor digit. The log may show four characters of either, and
    // the expected texts stop before the end of the message.
    const Case cases[] = {
        {{"", kKey, true}, "the application id is empty"},
        {{"app", "Abcdefghij0123456789X", true}, "the developer key Abcd\u2026 (21 characters) is not 22"},
        {{"app", "Abcdefghij0123456789X-", true}, "the developer key Abcd\u2026 (22 characters) is not 22"},
        {{"app", "", true}, "the developer key \u2026 (0 characters)"},
    };
    for (const Case& c : cases) {
        // A new SDK and a new capture for each case, because the dropped-event message comes once
        // per SDK: the first event is named in the log and the second is dropped silently.
        sdk::LocalAttributionSdk attribution(file);
        rr::LogCapture capture;
        attribution.Start(c.configuration);
        EXPECT_FALSE(attribution.IsStarted());
        EXPECT_TRUE(capture.Contains(c.problem)) << c.problem;
        attribution.SendEvent("interstitial_show", {{"", ""}});
        attribution.SendEvent("rewarded_video_show", {{"", ""}});
        EXPECT_TRUE(capture.Contains("'interstitial_show' before the SDK started; dropped"));
        EXPECT_FALSE(capture.Contains("rewarded_video_show")) << "reported once";
    }
    // Four refused starts and eight dropped events must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LocalAttributionSdkTest, InAppEventsAndTheTokenAreLinesThatNeverHoldTheKeys) {
    sdk::LocalAttributionSdk attribution(file);
    rr::LogCapture capture;
    attribution.Start({"ringroad-app-id", kKey, true});
    ASSERT_TRUE(attribution.IsStarted());
    // The capture was opened before Start, so it holds what Start logs: the masked key may appear
    // there, the full key and the application id may not.
    EXPECT_FALSE(capture.Contains(kKey));
    EXPECT_FALSE(capture.Contains("ringroad-app-id"));
    EXPECT_TRUE(capture.Contains("developer key Abcd\u2026 (22 characters)"));

    attribution.SendEvent("interstitial_show", {{"", ""}});
    attribution.UpdateServerUninstallToken("local:0123");
    const std::string text = Text();
    EXPECT_EQ(text.find(kKey), std::string::npos);
    EXPECT_EQ(text.find("ringroad-app-id"), std::string::npos);
    // Lines stand in call order, the event first and the token second, so each getline must match
    // the call it checks.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["kind"], "in_app_event");
    EXPECT_EQ(event["name"], "interstitial_show");
    EXPECT_EQ(event["values"], nlohmann::json({{"", ""}}));
    std::getline(lines, line);
    EXPECT_EQ(nlohmann::json::parse(line)["token"], "local:0123");
}

TEST(MaskedKeyTest, ShowsAtMostFourCharactersAndTheLength) {
    EXPECT_EQ(sdk::MaskedKey("Abcdefghij0123456789XY"), "Abcd\u2026 (22 characters)");
    // A key of eight characters shows none of them, only its length.
    EXPECT_EQ(sdk::MaskedKey("shortkey"), "\u2026 (8 characters)");
}

} // namespace
