/*
 * Runs the start-up hook through a real scene loader and checks that the services it creates
 * outlive scene loads without being duplicated. The fixture registers two scenes and the hook, and
 * each test then picks a scene to start. Reloads rebuild that scene while the client, the app-open
 * service and the attribution object must keep their addresses. One scene brings no ad client, so
 * one has to be created; the other brings its own, which must be used instead.
 */
#include "game/services/ApplicationStart.h"

#include "engine/app/SceneLoader.h"
#include "game/services/AdmobAppOpenService.h"
#include "game/services/AttributionHost.h"
#include "game/services/MaxAdsClient.h"
#include "tests/game/services/AdsFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The start-up hook over a loader with two scenes: "plain" (no ad client of
// its own) and "own" (an object "Ads" with one).
class ApplicationStartTest : public ::testing::Test, public AdsFixture {
protected:
    ApplicationStartTest() {
        // The analytics-service sink on, so attribution starts too.
        settings.serviceSink = true;
        // Set before any scene starts, because the hook below passes the settings on when it runs.
        settings.attribution = {"app-placeholder", "Abcdefghij0123456789XY", true};
        std::filesystem::create_directories(folder);
        // A bare loop instead of StartSdks: creating the SDK host is the hook's work here, and a
        // second host from the fixture would hide a failure to do so.
        loop = std::make_unique<rr::FrameLoop>();
        rr::SceneLoader& scenes = loop->GetScenes();
        scenes.AddScene("plain", [this] { loop->GetScene().CreateGameObject("Ground"); });
        scenes.AddScene("own",
                        [this] { loop->GetScene().CreateGameObject("Ads").AddComponent<MaxAdsClient>(); });
        scenes.AddStartupHook(
            [this] { ApplicationStart::OnStartBeforeSceneLoad(loop->GetScenes(), settings, folder); });
    }
    ~ApplicationStartTest() override {
        // The base fixture would drop the loop only after this body, so it is dropped here first
        // and its components are gone before their folder is deleted.
        loop.reset();
        std::filesystem::remove_all(folder);
    }

    // A request alone changes nothing until the pending load is run. The frames that follow give
    // new components time to start and duplicates time to be destroyed before a test looks.
    void Reload() {
        loop->GetScenes().RequestReload();
        loop->GetScenes().RunPending();
        RunFor(0.5);
    }

    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rr-start-" + std::to_string(::getpid()));

    // Walks down from the root objects rather than asking Instance, which yields one client and
    // could not reveal a duplicate.
    int ClientCount() const {
        int count = 0;
        for (rr::GameObject* root : loop->GetScene().RootObjects()) {
            count += static_cast<int>(root->GetComponentsInChildren<MaxAdsClient>(true).size());
        }
        return count;
    }
};

TEST_F(ApplicationStartTest, TheServicesAndTheAdClientSurviveSceneLoadsAndStayOne) {
    loop->GetScenes().Start("plain");
    RunFor(0.5);
    MaxAdsClient* client = &MaxAdsClient::Instance();
    EXPECT_EQ(&MaxAdsClient::Instance(), client) << "read twice, the same";
    EXPECT_EQ(client->GetGameObject().Name(), MaxAdsClient::kDefaultObjectName);
    rr::GameObject* appOpen = loop->GetScene().Find(AdmobAppOpenService::kObjectName);
    ASSERT_NE(appOpen, nullptr);
    ASSERT_NE(loop->GetScene().Find("SdkHost"), nullptr);
    rr::GameObject* attribution = loop->GetScene().Find(AttributionHost::kObjectName);
    ASSERT_NE(attribution, nullptr) << "attribution on a component of its own";
    // The current attribution SDK must be the one owned by this component, not a second one
    // started elsewhere.
    EXPECT_EQ(sdk::AttributionSdk::Current(), attribution->GetComponent<AttributionHost>()->GetAttribution());
    EXPECT_TRUE(client->IsReady());

    // Two reloads, so that a service created once more per load would show up as well as one lost
    // at the first load.
    Reload();
    Reload();
    EXPECT_EQ(&MaxAdsClient::Instance(), client);
    EXPECT_EQ(ClientCount(), 1);
    EXPECT_EQ(loop->GetScene().Find(AdmobAppOpenService::kObjectName), appOpen);
    EXPECT_EQ(loop->GetScene().Find(AttributionHost::kObjectName), attribution);
    EXPECT_TRUE(sdk::AttributionSdk::Current()->IsStarted()) << "started once, at start-up";
    EXPECT_EQ(&AdmobAppOpenService::Instance(), appOpen->GetComponent<AdmobAppOpenService>());
    EXPECT_EQ(loop->GetScene().Find("Ground")->IsDestroyRequested(), false) << "the scene itself was rebuilt";
    EXPECT_TRUE(client->IsReady()) << "still the initialised client";
}

TEST_F(ApplicationStartTest, ASceneWithItsOwnClientKeepsItAndALaterCopyDestroysItself) {
    loop->GetScenes().Start("own");
    RunFor(0.5);
    MaxAdsClient* client = &MaxAdsClient::Instance();
    EXPECT_EQ(client->GetGameObject().Name(), "Ads");
    EXPECT_EQ(ClientCount(), 1) << "the scene's own copy, none created";

    // The reload builds another "Ads" object with a client while the first is still alive. The
    // first must win, since callers may hold a reference to it.
    Reload();
    EXPECT_EQ(&MaxAdsClient::Instance(), client);
    EXPECT_EQ(ClientCount(), 1) << "the copy of the reloaded scene destroyed its object";
}

} // namespace
