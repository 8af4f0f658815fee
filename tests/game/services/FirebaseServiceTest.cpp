#include "game/services/FirebaseService.h"

#include "engine/app/FrameLoop.h"
#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionHost.h"
#include "game/services/FirebaseLogServer.h"
#include "game/services/SdkHost.h"
#include "game/services/UserLogServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The analytics start-up of a run over the real stand-ins, writing their
// files in a folder of the test's own: the log sinks as configured, the SDK
// host and the service, on a frame loop of 1/60 s frames.
class FirebaseServiceTest : public ::testing::Test {
protected:
    FirebaseServiceTest() : prefs(store) {
        rr::Preferences::Install(&prefs);
        // The process id and the test name together keep parallel runs and neighbouring tests
        // apart.
        folder = std::filesystem::temp_directory_path() /
                 ("rr-analytics-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and lines left by an earlier run would be read as this test's
        // own.
        std::filesystem::remove_all(folder);
        UserLogServer::Reset();
        UserLogServer::_serverType = static_cast<std::int32_t>(UserLogServer::ServerType::Firebase);
    }
    ~FirebaseServiceTest() override {
        // The hosts and the service go first, while the sinks, the preferences and the folder they
        // were set up with still exist.
        loop.reset();
        UserLogServer::Reset();
        rr::NetworkReachability::SetOverride(std::nullopt);
        std::filesystem::remove_all(folder);
        rr::Preferences::Install(nullptr);
    }

    // Builds a new run each time it is called, so a test can go through several outcomes. Both
    // hosts are configured while their objects are inactive, because activation is what starts
    // them and it has to find the folder and settings in place. The service comes last, when both
    // SDKs exist.
    void
    Build(sdk::LocalAnalyticsSdk::CheckOutcome outcome = sdk::LocalAnalyticsSdk::CheckOutcome::Available) {
        // Assigning the new loop directly would construct it while the old one is still alive;
        // resetting first keeps the two runs from overlapping.
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        rr::GameObject& hostObject = loop->GetScene().CreateGameObject("SdkHost");
        hostObject.SetActive(false);
        SdkHost& host = hostObject.AddComponent<SdkHost>();
        host.folder = folder;
        // The check takes 0.5 s, which the timings in the tests below count on.
        host.settings.analytics = {0.5, outcome};
        hostObject.SetActive(true);
        rr::GameObject& attributionObject = loop->GetScene().CreateGameObject(AttributionHost::kObjectName);
        attributionObject.SetActive(false);
        AttributionHost& attribution = attributionObject.AddComponent<AttributionHost>();
        attribution.folder = folder;
        attribution.configuration = {"app-placeholder", "Abcdefghij0123456789XY", true};
        attributionObject.SetActive(true);
        service = &loop->GetScene().CreateGameObject("FirebaseService").AddComponent<FirebaseService>();
    }

    // The names of the lines of one of the files, in order ("" if absent).
    std::vector<std::string> LineNames(const char* file) const {
        // A file that was never written fails to open, so the loop does not run and the list is
        // empty. A line that is not JSON, or has no string as its name, throws and fails the test.
        std::vector<std::string> names;
        std::ifstream lines(folder / file);
        for (std::string line; std::getline(lines, line);) {
            names.push_back(nlohmann::json::parse(line)["name"]);
        }
        return names;
    }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::filesystem::path folder;
    std::unique_ptr<rr::FrameLoop> loop;
    FirebaseService* service = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(FirebaseServiceTest, WithNoNetworkEverythingWaitsUntilReachabilityReturns) {
    // The override is static and outlives the loop, which is why the destructor clears it.
    rr::NetworkReachability::SetOverride(false);
    Build();
    Analytics::LogLevelStart(0);
    loop->RunSeconds(5.0);
    Analytics::LogTotalEarned("10");
    loop->RunSeconds(5.0);
    EXPECT_TRUE(LineNames(SdkHost::kEventsFile).empty());
    EXPECT_FALSE(service->IsFinished());

    // Seen at the next once-a-second look, then the 0.5 s check.
    rr::NetworkReachability::SetOverride(true);
    // Up to 1 s passes before the network is noticed, and the check needs another 0.5 s, so
    // nothing is written yet. The 0.6 s that follow bring the total to 1.6 s, just past the latest
    // finish of 1.5 s.
    loop->RunSeconds(1.0);
    EXPECT_TRUE(LineNames(SdkHost::kEventsFile).empty());
    rr::LogCapture capture;
    loop->RunSeconds(0.6);
    EXPECT_TRUE(service->IsFinished());
    EXPECT_TRUE(service->_fixResult);
    EXPECT_TRUE(capture.Contains("Analytics service ready: True"));
    // The held events leave at a frame after the ready call, not within it.
    loop->RunFrames(2);
    EXPECT_EQ(LineNames(SdkHost::kEventsFile), (Names{"level_start", "total_earn"}));

    Analytics::LogLevelWin(0, 3.0f);
    EXPECT_EQ(LineNames(SdkHost::kEventsFile).back(), "level_win") << "ready: written within the call";
    // The level events are absent from the attribution file, so the token is its single line.
    EXPECT_EQ(LineNames(AttributionHost::kFile), Names{"uninstall_token"}) << "the push token is passed on";
}

TEST_F(FirebaseServiceTest, AFailedCheckKeepsEverythingHeldAndSubscribesNoToken) {
    for (const auto outcome :
         {sdk::LocalAnalyticsSdk::CheckOutcome::Unavailable, sdk::LocalAnalyticsSdk::CheckOutcome::Fault}) {
        // Gives the second outcome a new sink. Without it the two events held in the first round
        // would still be there and the count below would be 4.
        UserLogServer::Reset();
        rr::NetworkReachability::SetOverride(true);
        Build(outcome);
        Analytics::LogLevelStart(2);
        rr::LogCapture capture;
        loop->RunSeconds(3.0);
        // Finished means that the check has ended, whatever its result; success is told by
        // _fixResult.
        EXPECT_TRUE(service->IsFinished());
        EXPECT_FALSE(service->_fixResult);
        EXPECT_TRUE(capture.Contains("Analytics service ready: False"));
        Analytics::LogLevelLose(2, 3.0f);
        loop->RunSeconds(1.0);
        EXPECT_TRUE(LineNames(SdkHost::kEventsFile).empty());
        EXPECT_TRUE(LineNames(AttributionHost::kFile).empty());
        // The start logged before the check and the loss logged after its failure are both still
        // waiting.
        EXPECT_EQ(static_cast<FirebaseLogServer&>(*UserLogServer::Servers().front()).HeldCount(), 2u);
    }
}

TEST_F(FirebaseServiceTest, TheFilesAreOwnerOnlyAndNeverHoldTheKeys) {
    rr::NetworkReachability::SetOverride(true);
    Build();
    // This event is chosen because it writes to both files: the service events and an attribution
    // event.
    Analytics::LogMonetize(Analytics::log_show_interstitial_normal, "Gameplay");
    loop->RunSeconds(2.0);
    for (const char* file : {SdkHost::kEventsFile, AttributionHost::kFile}) {
        struct stat status {};
        ASSERT_EQ(::stat((folder / file).c_str(), &status), 0) << file;
        // The mask drops the file type bits and keeps the permissions; 0600 is read and write for
        // the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
        std::ifstream in(folder / file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("Abcdefghij0123456789XY"), std::string::npos) << file;
        EXPECT_EQ(text.find("app-placeholder"), std::string::npos) << file;
    }
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // A folder also needs the execute bit to be entered, hence 0700.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(LineNames(SdkHost::kEventsFile),
              (Names{"monetize_show_interstitial_normal", "interstitial_show"}));
    // The attribution event is written without waiting for the analytics check, while the token
    // follows once that check has succeeded, which fixes this order.
    EXPECT_EQ(LineNames(AttributionHost::kFile), (Names{"interstitial_show", "uninstall_token"}));
}

} // namespace
