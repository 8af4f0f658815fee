#include "game/scene/DemoScene.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/audio/GameClips.h"
#include "game/audio/MusicsManager.h"
#include "game/audio/PlaySoundOnClick.h"
#include "game/content/CarModels.h"
#include "game/content/Icon.h"
#include "game/content/PedestrianModels.h"
#include "game/scene/DemoPalette.h"

#include <memory>
#include <string>

namespace {

using DemoPalette::kAsphalt;
using DemoPalette::kGrass;

// A tapped car hops and turns a little, so the scene visibly answers.
class DemoCar : public rr::ComponentOf<DemoCar> {
public:
    void OnPointerDown() override {
        rr::Transform& transform = GetTransform();
        rr::Tweens::Kill(rr::TweenTarget(transform));
        rr::Tweens::LocalRotate(transform, {0.0f, 30.0f, 0.0f}, 0.4f, rr::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(rr::Ease::OutBack);
        if (MusicsManager::instance != nullptr) {
            MusicsManager::instance->PlayHorn();
        }
    }
};

void AddMesh(rr::GameObject& object, rr::MeshData mesh, glm::vec4 colour, bool castShadows = true) {
    rr::MeshRenderer& renderer = object.AddComponent<rr::MeshRenderer>(
        std::make_shared<const rr::MeshData>(std::move(mesh)), rr::Material{});
    renderer.material.colour = colour;
    renderer.castShadows = castShadows;
}

void BuildStage(rr::Scene& scene) {
    rr::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 10.5f, -7.0f});
    camera.GetTransform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    camera.AddComponent<rr::Camera>();

    rr::GameObject& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<rr::Light>();

    rr::GameObject& ground = scene.CreateGameObject("Ground");
    AddMesh(ground, rr::MeshLibrary::Plane({40.0f, 40.0f}), kGrass, false);
    rr::GameObject& lot = scene.CreateGameObject("Lot");
    lot.GetTransform().SetPosition({0.0f, 0.01f, 0.0f});
    AddMesh(lot, rr::MeshLibrary::RoundedSlab({6.0f, 6.0f}, 0.5f, 0.02f, 6), kAsphalt, false);
}

void AddCar(rr::Scene& scene, const char* name, CarModels::CarLength length, glm::vec3 position, float yaw,
            const CarModels::CarColours& colours) {
    rr::GameObject& car = scene.CreateGameObject(name, &scene.Find("Lot")->GetTransform());
    car.GetTransform().SetPosition(position);
    car.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    AddMesh(car, CarModels::BuildCar(length, colours), glm::vec4(1.0f));
    rr::BoxCollider& volume = car.AddComponent<rr::BoxCollider>();
    const glm::vec2 footprint = CarModels::Footprint(length);
    volume.size = {footprint.x, 1.0f, footprint.y};
    volume.center = {0.0f, 0.5f, 0.0f};
    volume.isTrigger = true;
    car.AddComponent<DemoCar>();
}

void BuildTraffic(rr::Scene& scene) {
    using CarModels::CarLength;
    AddCar(scene, "Short", CarLength::Short, {-2.0f, 0.0f, -1.0f}, 0.0f, DemoPalette::kRedCar);
    AddCar(scene, "Medium", CarLength::Medium, {0.0f, 0.0f, 0.5f}, 180.0f, DemoPalette::kYellowCar);
    AddCar(scene, "Long", CarLength::Long, {2.0f, 0.0f, 0.0f}, 0.0f, DemoPalette::kBlueCar);
    rr::GameObject& walker = scene.CreateGameObject("Pedestrian", &scene.Find("Lot")->GetTransform());
    walker.GetTransform().SetPosition({-2.0f, 0.0f, 2.0f});
    walker.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    AddMesh(walker, PedestrianModels::BuildPedestrian(), glm::vec4(1.0f));
    rr::Tweens::LocalMove(walker.GetTransform(), {-0.5f, 0.0f, 2.0f}, 2.0f)
        .SetLoops(-1, rr::LoopType::Yoyo)
        .SetEase(rr::Ease::InOutSine);
}

void BuildAudio(rr::Scene& scene) {
    rr::GameObject& object = scene.CreateGameObject("MusicsManager");
    object.SetActive(false);
    rr::AudioSource& effects =
        scene.CreateGameObject("Sounds", &object.GetTransform()).AddComponent<rr::AudioSource>();
    MusicsManager& musics = object.AddComponent<MusicsManager>();
    musics.Sounds = {rr::Ref<rr::AudioSource>(effects)};
    musics.carHorn = GameClips::Horn();
    musics.coin = GameClips::Coin();
    object.SetActive(true);
}

rr::RectTransform& Rect(rr::Scene& scene, const std::string& name, rr::Transform& parent, glm::vec2 position,
                        glm::vec2 size) {
    rr::RectTransform& rect = rr::RectTransform::Create(scene, name, &parent);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

rr::Text& Label(rr::Scene& scene, const std::string& name, rr::Transform& parent, glm::vec2 position,
                glm::vec2 size, const std::string& text, float fontSize) {
    rr::Text& label = Rect(scene, name, parent, position, size).GetGameObject().AddComponent<rr::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.colour = DemoPalette::kInk;
    return label;
}

rr::Button& MakeButton(rr::Scene& scene, const std::string& name, rr::Transform& parent, glm::vec2 position,
                       glm::vec4 colour, const std::string& caption) {
    rr::Image& face =
        Rect(scene, name, parent, position, {360.0f, 150.0f}).GetGameObject().AddComponent<rr::Image>();
    face.colour = colour;
    face.cornerRadius = 40.0f;
    face.shadowSize = 12.0f;
    face.shadowColour = {0.0f, 0.0f, 0.0f, 0.25f};
    face.shadowOffset = {0.0f, -8.0f};
    rr::Text& text =
        Label(scene, "Text", face.GetTransform(), {0.0f, 0.0f}, {340.0f, 130.0f}, caption, 64.0f);
    text.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    face.GetGameObject().AddComponent<PlaySoundOnClick>().sound = GameClips::Click();
    return face.GetGameObject().AddComponent<rr::Button>();
}

void BuildPanel(rr::Scene& scene) {
    rr::GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<rr::Canvas>();
    canvasObject.AddComponent<rr::UiInput>();
    rr::Transform& canvas = canvasObject.GetTransform();

    rr::Image& panel = Rect(scene, "Panel", canvas, {0.0f, 620.0f}, {900.0f, 520.0f})
                           .GetGameObject()
                           .AddComponent<rr::Image>();
    panel.colour = DemoPalette::kPanel;
    panel.cornerRadius = 60.0f;
    panel.outlineWidth = 8.0f;
    panel.outlineColour = DemoPalette::kPanelEdge;
    panel.shadowSize = 24.0f;
    panel.shadowColour = {0.0f, 0.0f, 0.0f, 0.3f};
    panel.shadowOffset = {0.0f, -12.0f};

    Icon& coin = Rect(scene, "Coin", panel.GetTransform(), {-330.0f, 120.0f}, {140.0f, 140.0f})
                     .GetGameObject()
                     .AddComponent<Icon>();
    coin.kind = IconKind::Coin;
    rr::Text& title =
        Label(scene, "Title", panel.GetTransform(), {60.0f, 120.0f}, {640.0f, 140.0f}, "Ring Road", 96.0f);
    rr::Text& counter = Label(scene, "Counter", panel.GetTransform(), {0.0f, 10.0f}, {820.0f, 80.0f},
                              "Tap a car or a button", 52.0f);

    rr::Button& add =
        MakeButton(scene, "btnAdd", panel.GetTransform(), {-200.0f, -140.0f}, DemoPalette::kGreen, "+1");
    rr::Button& reset =
        MakeButton(scene, "btnReset", panel.GetTransform(), {200.0f, -140.0f}, DemoPalette::kOrange, "Reset");
    auto clicks = std::make_shared<int>(0);
    add.onClick.AddListener([clicks, &counter = counter, title = rr::Ref<rr::Text>(title)] {
        ++*clicks;
        counter.text = "Clicks: " + std::to_string(*clicks) + " <sprite=0>";
        if (title) {
            rr::Tweens::Scale(title->GetTransform(), 1.15f, 0.12f).SetLoops(2, rr::LoopType::Yoyo);
        }
    });
    reset.onClick.AddListener([clicks, &counter = counter] {
        *clicks = 0;
        counter.text = "Clicks: 0";
    });
}

} // namespace

void BuildDemoScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    BuildStage(scene);
    BuildTraffic(scene);
    BuildAudio(scene);
    BuildPanel(scene);
}
