/*
 * Checks the file-backed analytics SDK under two clocks that the tests control: a function giving
 * seconds, which decides when the dependency check is due, and the process-wide wall clock, which
 * stamps the written lines. A check has to be requested and then completed by a pump before events
 * are accepted or a push token is handed out, so the tests call CheckAndFixDependenciesAsync and
 * then Pump. The fixture gives each test its own file path, and the tests read that file back to
 * compare its lines and permissions.
 */
#include "sdk/LocalAnalyticsSdk.h"

#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/WallClock.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = sdk::LocalAnalyticsSdk::CheckOutcome;

class LocalAnalyticsSdkTest : public ::testing::Test {
protected:
    // The process id and the test name keep parallel runs apart. The directory is removed and not
    // created again, so the SDK has to make it before it can write.
    LocalAnalyticsSdkTest() : wall(rr::DateTime(2026, 5, 1, 9, 14, 16, 250, rr::DateTimeKind::Utc)) {
        rr::WallClock::SetCurrent(&wall);
        file = std::filesystem::temp_directory_path() /
               ("rr-sdk-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "events.jsonl";
        std::filesystem::remove_all(file.parent_path());
    }
    // This body runs before the members are destroyed, so the override is taken back while `wall`
    // still exists.
    ~LocalAnalyticsSdkTest() override {
        rr::WallClock::SetCurrent(nullptr);
        std::filesystem::remove_all(file.parent_path());
    }

    // The clock lambda captures the fixture and reads `now` on each call, so assigning `now` moves
    // time for an SDK that already exists. The SDK must therefore not outlive the fixture.
    std::unique_ptr<sdk::LocalAnalyticsSdk> Make(Outcome outcome, double delay = 0.5) {
        return std::make_unique<sdk::LocalAnalyticsSdk>(
            file, sdk::LocalAnalyticsSdk::Settings{delay, outcome}, [this] { return now; });
    }

    // A file that was never written gives an empty list, because the stream fails to open and the
    // loop does not run.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    rr::ManualClock wall;
    double now = 10.0;
    std::filesystem::path file;
};

TEST_F(LocalAnalyticsSdkTest, TheCheckCompletesAtThePumpAfterItsDelayWithTheSetOutcome) {
    struct Case {
        Outcome outcome;
        bool faulted;
        sdk::DependencyStatus status;
    };
    const Case cases[] = {{Outcome::Available, false, sdk::DependencyStatus::Available},
                          {Outcome::Unavailable, false, sdk::DependencyStatus::UnavailableMissing},
                          {Outcome::Fault, true, sdk::DependencyStatus::UnavailableOther}};
    for (const Case& c : cases) {
        // The previous case left the time at 10.5. Requested at 10.0 with a delay of 0.5 s, the
        // check is due at 10.5: the pump at 10.4 is too early, and the one at exactly 10.5
        // completes it.
        now = 10.0;
        auto analytics = Make(c.outcome);
        const auto check = analytics->CheckAndFixDependenciesAsync();
        analytics->Pump();
        now = 10.4;
        analytics->Pump();
        EXPECT_FALSE(check->IsCompleted());
        now = 10.5;
        EXPECT_FALSE(check->IsCompleted()) << "only a pump completes it";
        analytics->Pump();
        ASSERT_TRUE(check->IsCompleted());
        EXPECT_EQ(check->IsFaulted(), c.faulted);
        EXPECT_EQ(check->Result(), c.status);
    }
}

TEST_F(LocalAnalyticsSdkTest, ThePushTokenComesFromAPumpAfterAPassedCheck) {
    auto analytics = Make(Outcome::Available, 0.0);
    std::vector<std::string> tokens;
    analytics->SubscribeTokenReceived([&](const std::string& token) { tokens.push_back(token); });
    analytics->Pump();
    EXPECT_TRUE(tokens.empty()) << "no check yet";
    // Even with a delay of zero the request itself delivers no token; that is left to the next
    // pump.
    analytics->CheckAndFixDependenciesAsync();
    EXPECT_TRUE(tokens.empty());
    analytics->Pump();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].rfind("local:", 0), 0u);
    analytics->Pump();
    EXPECT_EQ(tokens.size(), 1u) << "once";

    // Both SDKs append to the same vector, so a size that stays at 1 shows that the failed check
    // delivered nothing, even over two pumps.
    auto failed = Make(Outcome::Unavailable, 0.0);
    failed->SubscribeTokenReceived([&](const std::string& token) { tokens.push_back(token); });
    failed->CheckAndFixDependenciesAsync();
    failed->Pump();
    failed->Pump();
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(LocalAnalyticsSdkTest, EventsAndPropertiesAreJsonLinesWithTypedParametersInOrder) {
    auto analytics = Make(Outcome::Available, 0.0);
    rr::LogCapture capture;
    // The refused event is counted and logged but not kept for later: the exact comparison of the
    // file below has no line for it.
    analytics->LogEvent("too_early", {});
    EXPECT_EQ(analytics->RefusedCount(), 1u);
    EXPECT_TRUE(capture.Contains("'too_early' reported before the dependency check passed"));
    analytics->CheckAndFixDependenciesAsync();
    analytics->Pump();

    // The C++ type of each value picks its JSON key: int64_t becomes "long", double "double" and
    // string "string". 41.0 keeps its decimal point, and the quotes inside the string are escaped.
    analytics->LogEvent("level_win",
                        {{"level", std::int64_t{3}}, {"time", 41.0}, {"where", std::string("lot \"A\"")}});
    analytics->SetUserProperty("total_earn", "130");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  R"({"time":"2026-05-01T09:14:16.250Z","kind":"event","name":"level_win","parameters":)"
                  R"([{"name":"level","long":3},{"name":"time","double":41.0},)"
                  R"({"name":"where","string":"lot \"A\""}]})",
                  R"({"time":"2026-05-01T09:14:16.250Z","kind":"user_property","name":"total_earn",)"
                  R"("value":"130"})"}));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(LocalAnalyticsSdkTest, AFileWithWiderPermissionsIsNarrowedAndAppendedTo) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the older line is on disk
    // before the SDK opens the file.
    std::ofstream(file) << "{\"kind\":\"older\"}\n";
    std::filesystem::permissions(file, std::filesystem::perms::all);
    auto analytics = Make(Outcome::Available, 0.0);
    analytics->CheckAndFixDependenciesAsync();
    analytics->Pump();
    analytics->SetUserProperty("days_playing", "1");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Two lines mean that the older one survived: the SDK narrows the mode from 0777 without
    // truncating the file.
    EXPECT_EQ(Lines().size(), 2u);
}

} // namespace
