#include "game/scene/GameScene.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Camera.h"
#include "game/audio/GameClipsLoader.h"
#include "game/audio/MusicsManager.h"
#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/ServicesSettingsLoader.h"
#include "game/core/DataGame.h"
#include "game/core/DataTask.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/core/ReadabilityOptions.h"
#include "game/scene/AdPresenter.h"
#include "game/scene/GameAutomation.h"
#include "game/scene/GameCanvas.h"
#include "game/services/ApplicationStart.h"
#include "game/traffic/LevelHint.h"
#include "game/ui/CanvasManager.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The lot is seen from high above and a little behind, as on a phone held
// upright. Levels are centred on the world origin and the big lots ship
// scaled down, so one pose frames every lot size, its ring road and the exit
// barrier in portrait 540 x 960; the exit road runs off the left edge.
constexpr glm::vec3 kCameraPosition{0.0f, 24.0f, -6.4f};
constexpr glm::vec3 kCameraAngles{75.0f, 0.0f, 0.0f};

void BuildCamera(rr::Scene& scene) {
    rr::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition(kCameraPosition);
    camera.GetTransform().SetEulerAngles(kCameraAngles);
    camera.AddComponent<rr::Camera>();
}

std::filesystem::path AssetsDirectory() {
    std::filesystem::path found = AssetPaths::Root();
    if (found.empty()) {
        throw std::runtime_error("no assets directory found; set RINGROAD_ASSETS to the game's assets/");
    }
    return found;
}

// The controllers live for the whole scene. The catalogue is filled before
// its object wakes, so everything built from it finds it complete; the first
// level is built on the first frame, by GameManager.
void BuildControllers(rr::Scene& scene) {
    scene.CreateGameObject("DataGame").AddComponent<DataGame>();
    scene.CreateGameObject("DataTask").AddComponent<DataTask>();

    rr::GameObject& catalogue = scene.CreateGameObject("ObjectPooling");
    catalogue.SetActive(false);
    ObjectPooling& pool = catalogue.AddComponent<ObjectPooling>();
    CatalogueLoader::Load(pool, AssetsDirectory());
    catalogue.SetActive(true);

    ReadabilityOptions::Load();
    scene.CreateGameObject("LevelControl").AddComponent<LevelControl>();
    scene.CreateGameObject("LevelHint").AddComponent<LevelHint>();
    GameManager& manager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    // The first level waits for the loading screen.
    manager.screens = GameCanvas::Build(scene);
}

// Clips are made only where they can be heard: headless and screenshot runs
// (no device) and a device that outputs nothing never synthesise a sample.
bool ClipsAudible() {
    const rr::AudioDevice* device = rr::AudioDevice::Current();
    return device != nullptr && device->Output() == rr::AudioOutput::Speakers;
}

// The audio controller owns one music source, one effect source for every
// one-shot and the car-engine loop; its clips come from a worker thread.
void BuildAudio(rr::Scene& scene) {
    rr::GameObject& object = scene.CreateGameObject("MusicsManager");
    object.SetActive(false);
    rr::Transform& parent = object.GetTransform();
    rr::AudioSource& music = scene.CreateGameObject("Music", &parent).AddComponent<rr::AudioSource>();
    music.loop = true;
    rr::AudioSource& effects = scene.CreateGameObject("Sound", &parent).AddComponent<rr::AudioSource>();
    rr::AudioSource& engine = scene.CreateGameObject("CarMove", &parent).AddComponent<rr::AudioSource>();
    engine.loop = true;
    engine.pitch = 0.0f;

    MusicsManager& musics = object.AddComponent<MusicsManager>();
    musics.Musics = {rr::Ref<rr::AudioSource>(music)};
    musics.Sounds = {rr::Ref<rr::AudioSource>(effects)};
    musics.carMove = rr::Ref<rr::AudioSource>(engine);
    if (ClipsAudible()) {
        object.AddComponent<GameClipsLoader>();
    }
    object.SetActive(true);
}

} // namespace

// The analytics files go to the data directory, which is resolved only when
// the analytics-service sink will write there.
void StartServices(rr::GameContext& context) {
    const ServicesSettings settings = ServicesSettingsLoader::Load();
    std::filesystem::path folder;
    if (settings.enabled && settings.serviceSink) {
        std::string error;
        const std::optional<std::filesystem::path> dataDir = context.options.ResolveDataDir(error);
        if (!dataDir) {
            throw std::runtime_error(error);
        }
        folder = *dataDir / "analytics";
    }
    ApplicationStart::OnStartBeforeSceneLoad(context.scenes, settings, folder);
    const bool window = !context.options.headless && !context.options.screenshot;
    if (window && settings.ads.enabled) {
        AdPresenter::Create(context.loop.GetScene());
    }
}

void BuildGameScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    BuildCamera(scene);
    BuildAudio(scene);
    BuildControllers(scene);
    GameAutomation::Register(context.automation, context.loop);
}
