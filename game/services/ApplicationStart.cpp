#include "game/services/ApplicationStart.h"

#include "engine/app/SceneLoader.h"
#include "engine/scene/UnusedAssets.h"
#include "game/services/AdmobAppOpenService.h"
#include "game/services/AppConfig.h"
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
    UserLogServer::_serverType =
        (service ? static_cast<std::int32_t>(UserLogServer::ServerType::Firebase) : 0) |
        (debug ? static_cast<std::int32_t>(UserLogServer::ServerType::Debug) : 0);
    AppConfig::SetAds(settings.ads);

    RegisterSceneEvent(scenes);
    if (service) {
        RegisterMonoService<FirebaseService>("FirebaseService");
    }
    RegisterMonoService<AdmobAppOpenService>(AdmobAppOpenService::kObjectName);
    RegisterAppFlyer(settings, analyticsFolder);
    sLowMemory = rr::ApplicationEvents::OnLowMemory(OnLowMemory);
}

void ApplicationStart::RegisterSceneEvent(rr::SceneLoader& scenes) {
    scenes.AddLoadedListener(OnSceneLoaded);
}

void ApplicationStart::OnSceneLoaded(const std::string& sceneName) {
    UserLogServer::LogServer().LogScene(sceneName);
    MaxAdsClient::Instance().Init();
}

void ApplicationStart::OnLowMemory() {
    rr::UnusedAssets::Unload();
}

// The SDK stand-ins, attribution among them, are configured before their
// object wakes and start themselves.
void ApplicationStart::RegisterAppFlyer(const ServicesSettings& settings,
                                        const std::filesystem::path& analyticsFolder) {
    const bool analytics = settings.enabled && settings.serviceSink;
    if (!analytics && !settings.ads.enabled) {
        return;
    }
    rr::Scene& scene = *rr::Scene::Current();
    rr::GameObject& object = scene.CreateGameObject("SdkHost");
    scene.DontDestroyOnLoad(object);
    object.SetActive(false);
    SdkHost& host = object.AddComponent<SdkHost>();
    host.folder = analyticsFolder;
    host.settings = settings;
    host.settings.serviceSink = analytics;
    object.SetActive(true);
}
