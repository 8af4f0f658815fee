/*
 * Turns the run's settings into running services before the first scene is built. The log sinks
 * and ad settings are stored first, because the services created afterwards read them. Services
 * that need no setup go on active objects, while the SDK hosts are added to inactive ones, filled
 * in and then woken. Later work arrives through the scene-load and low-memory listeners.
 */
#include "game/services/ApplicationStart.h"

#include "engine/app/SceneLoader.h"
#include "engine/scene/UnusedAssets.h"
#include "game/services/AdmobAppOpenService.h"
#include "game/services/AppConfig.h"
#include "game/services/AttributionHost.h"
#include "game/services/FirebaseService.h"
#include "game/services/MaxAdsClient.h"
#include "game/services/SdkHost.h"
#include "game/services/UserLogServer.h"

#include <cstdint>

void ApplicationStart::OnStartBeforeSceneLoad(rr::SceneLoader& scenes, const ServicesSettings& settings,
                                              const std::filesystem::path& analyticsFolder) {
    // The sinks are chosen before anything logs.
    const bool service = settings.enabled && settings.serviceSink;
    const bool debug = settings.enabled && settings.debugSink;
    // The sinks are bit flags, so both can be on together; with enabled false the value is 0,
    // whatever the two sink settings say.
    UserLogServer::_serverType =
        (service ? static_cast<std::int32_t>(UserLogServer::ServerType::Firebase) : 0) |
        (debug ? static_cast<std::int32_t>(UserLogServer::ServerType::Debug) : 0);
    AppConfig::SetAds(settings.ads);

    RegisterSceneEvent(scenes);
    // FirebaseService reports the start-up outcome that the service sink waits for, so it is
    // created only along with that sink.
    if (service) {
        RegisterMonoService<FirebaseService>("FirebaseService");
    }
    RegisterMonoService<AdmobAppOpenService>(AdmobAppOpenService::kObjectName);
    RegisterAppFlyer(settings, analyticsFolder);
    // Kept in a static member so that the subscription outlives this call.
    sLowMemory = rr::ApplicationEvents::OnLowMemory(OnLowMemory);
}

void ApplicationStart::RegisterSceneEvent(rr::SceneLoader& scenes) {
    scenes.AddLoadedListener(OnSceneLoaded);
}

void ApplicationStart::OnSceneLoaded(const std::string& sceneName) {
    UserLogServer::LogServer().LogScene(sceneName);
    // AppConfig is already filled by the time a scene loads, which matters because the client
    // copies its unit ids from there when it wakes.
    MaxAdsClient::Instance().Init();
}

void ApplicationStart::OnLowMemory() {
    rr::UnusedAssets::Unload();
}

namespace {

// A component on a new object that survives scene loads, set up by `setUp`
// before it wakes.
template <class T, class SetUp>
void RegisterConfigured(const std::string& objectName, SetUp setUp) {
    rr::Scene& scene = *rr::Scene::Current();
    rr::GameObject& object = scene.CreateGameObject(objectName);
    scene.DontDestroyOnLoad(object);
    // An inactive object does not wake a component added to it, so Awake runs at SetActive(true),
    // after setUp has filled the fields it reads.
    object.SetActive(false);
    setUp(object.AddComponent<T>());
    object.SetActive(true);
}

} // namespace

// The SDK stand-ins are configured before their objects wake and start
// themselves; attribution has a component of its own.
void ApplicationStart::RegisterAppFlyer(const ServicesSettings& settings,
                                        const std::filesystem::path& analyticsFolder) {
    const bool analytics = settings.enabled && settings.serviceSink;
    if (analytics) {
        RegisterConfigured<AttributionHost>(AttributionHost::kObjectName, [&](AttributionHost& host) {
            host.folder = analyticsFolder;
            host.configuration = settings.attribution;
        });
    }
    // Ads need SdkHost even without analytics: with the service sink off and ads on, only the
    // attribution object is left out.
    if (!analytics && !settings.ads.enabled) {
        return;
    }
    RegisterConfigured<SdkHost>("SdkHost", [&](SdkHost& host) {
        host.folder = analyticsFolder;
        host.settings = settings;
        // Overrides the copied setting with the combined one: enabled false and serviceSink true
        // reach the host as false.
        host.settings.serviceSink = analytics;
    });
}
