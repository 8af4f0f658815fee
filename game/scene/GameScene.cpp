#include "game/scene/GameScene.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Camera.h"
#include "game/audio/GameClips.h"
#include "game/audio/MusicsManager.h"
#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/scene/GameAutomation.h"
#include "game/scene/GameCanvas.h"
#include "game/ui/CanvasManager.h"

#include <filesystem>
#include <stdexcept>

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

    rr::GameObject& catalogue = scene.CreateGameObject("ObjectPooling");
    catalogue.SetActive(false);
    ObjectPooling& pool = catalogue.AddComponent<ObjectPooling>();
    CatalogueLoader::Load(pool, AssetsDirectory());
    catalogue.SetActive(true);

    scene.CreateGameObject("LevelControl").AddComponent<LevelControl>();
    GameManager& manager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    // The first level waits for the loading screen.
    manager.screens = GameCanvas::Build(scene);
}

// The audio controller owns one music source, one effect source for every
// one-shot and the car-engine loop; the clips are synthesised once here.
void BuildAudio(rr::Scene& scene) {
    rr::GameObject& object = scene.CreateGameObject("MusicsManager");
    object.SetActive(false);
    rr::Transform& parent = object.GetTransform();
    rr::AudioSource& music = scene.CreateGameObject("Music", &parent).AddComponent<rr::AudioSource>();
    music.loop = true;
    rr::AudioSource& effects = scene.CreateGameObject("Sound", &parent).AddComponent<rr::AudioSource>();
    rr::AudioSource& engine = scene.CreateGameObject("CarMove", &parent).AddComponent<rr::AudioSource>();
    engine.clip = GameClips::EngineLoop();
    engine.loop = true;
    engine.pitch = 0.0f;

    MusicsManager& musics = object.AddComponent<MusicsManager>();
    musics.Musics = {rr::Ref<rr::AudioSource>(music)};
    musics.Sounds = {rr::Ref<rr::AudioSource>(effects)};
    musics.carMove = rr::Ref<rr::AudioSource>(engine);
    musics.sound = GameClips::Click();
    musics.coin = GameClips::Coin();
    musics.win = GameClips::Win();
    musics.carHorn = GameClips::Horn();
    musics.carDrift = GameClips::Drift();
    musics.confenti = GameClips::Confetti();
    musics.slotMachine = GameClips::SlotMachine();
    musics.prize = GameClips::Prize();
    musics.lose = GameClips::Lose();
    object.SetActive(true);
}

} // namespace

void BuildGameScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    BuildCamera(scene);
    BuildAudio(scene);
    BuildControllers(scene);
    GameAutomation::Register(context.automation, context.loop);
}
