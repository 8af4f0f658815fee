#pragma once

// The start-up hook, run once before the first scene is built: it sets up the
// services that outlive every scene on persistent objects (the analytics
// service, the app-open ad service, the SDK stand-ins with the attribution
// SDK), listens to every scene load (the scene report and the ad client,
// created by the first load that finds none) and to the low-memory warning.

#include "engine/app/ApplicationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/ServicesSettings.h"

#include <filesystem>
#include <string>

namespace rr {
class SceneLoader;
}

class ApplicationStart {
public:
    // settings as read for the run; analyticsFolder is where the analytics
    // stand-ins write (used only with the analytics-service sink).
    static void OnStartBeforeSceneLoad(rr::SceneLoader& scenes, const ServicesSettings& settings,
                                       const std::filesystem::path& analyticsFolder);

    static void RegisterSceneEvent(rr::SceneLoader& scenes);
    static void OnSceneLoaded(const std::string& sceneName);
    static void OnLowMemory();

    // A new persistent root object of the given name with a T on it.
    template <class T>
    static T& RegisterMonoService(const std::string& objectName) {
        rr::Scene& scene = *rr::Scene::Current();
        rr::GameObject& object = scene.CreateGameObject(objectName);
        scene.DontDestroyOnLoad(object);
        return object.AddComponent<T>();
    }

private:
    static void RegisterAppFlyer(const ServicesSettings& settings,
                                 const std::filesystem::path& analyticsFolder);

    inline static rr::ApplicationEvents::Subscription sLowMemory;
};
