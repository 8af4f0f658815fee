/*
 * Fills a scene with a small car lot that reacts to taps and a canvas of sample widgets.
 * BuildDemoScene runs four steps: stage, traffic, audio and panel. The stage has to come before
 * the traffic, because the cars and the pedestrian are parented to the object named Lot, which is
 * looked up by name. After that the scene runs on tweens and listeners: a tapped car turns and
 * asks MusicsManager for a horn, the tabs recolour the grid, and the add and reset buttons share
 * one click count.
 */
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
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiParticles.h"
#include "game/audio/GameClips.h"
#include "game/audio/MusicsManager.h"
#include "game/audio/PlaySoundOnClick.h"
#include "game/content/CarModels.h"
#include "game/content/Icon.h"
#include "game/content/ParticlePresets.h"
#include "game/content/PedestrianModels.h"
#include "game/scene/DemoPalette.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using DemoPalette::kAsphalt;
using DemoPalette::kGrass;

// A tapped car hops and turns a little, so the scene visibly answers.
class DemoCar : public rr::ComponentOf<DemoCar> {
public:
    void OnPointerDown() override {
        rr::Transform& transform = GetTransform();
        // A turn still running is ended first, so that two rotations do not work on the same
        // transform. The new turn is relative to the angle reached: a car stopped at yaw 12 heads
        // for 42.
        rr::Tweens::Kill(rr::TweenTarget(transform));
        rr::Tweens::LocalRotate(transform, {0.0f, 30.0f, 0.0f}, 0.4f, rr::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(rr::Ease::OutBack);
        // Read at tap time, so it does not matter that the cars are built before the audio;
        // without a manager the car turns silently.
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
    // Lifted by 0.01 so the lot and the ground do not share a plane, which would make their
    // surfaces flicker against each other.
    lot.GetTransform().SetPosition({0.0f, 0.01f, 0.0f});
    AddMesh(lot, rr::MeshLibrary::RoundedSlab({6.0f, 6.0f}, 0.5f, 0.02f, 6), kAsphalt, false);
}

void AddCar(rr::Scene& scene, const char* name, CarModels::CarLength length, glm::vec3 position, float yaw,
            const CarModels::CarColours& colours) {
    // The lot must already exist, since the result of Find is dereferenced at once. SetPosition
    // below works in world space, so the lot's own lift of 0.01 is not added to the car's height.
    rr::GameObject& car = scene.CreateGameObject(name, &scene.Find("Lot")->GetTransform());
    car.GetTransform().SetPosition(position);
    car.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    AddMesh(car, CarModels::BuildCar(length, colours), glm::vec4(1.0f));
    rr::BoxCollider& volume = car.AddComponent<rr::BoxCollider>();
    const glm::vec2 footprint = CarModels::Footprint(length);
    // The footprint's second value is the depth along z. With height 1 and its centre at 0.5, the
    // box stands on the car's origin and spans y 0 to 1.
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
    // Walks 1.5 units along x in 2 seconds and back again without end, keeping its yaw of 90 both
    // ways. The target is local to the lot, which sits unrotated at x = 0 and z = 0, so x and z
    // read as in the world.
    rr::Tweens::LocalMove(walker.GetTransform(), {-0.5f, 0.0f, 2.0f}, 2.0f)
        .SetLoops(-1, rr::LoopType::Yoyo)
        .SetEase(rr::Ease::InOutSine);
}

void BuildAudio(rr::Scene& scene) {
    rr::GameObject& object = scene.CreateGameObject("MusicsManager");
    // Kept inactive while it is wired, so the manager wakes with its source and clips already set;
    // adding it to an active object would wake it with empty fields.
    object.SetActive(false);
    rr::AudioSource& effects =
        scene.CreateGameObject("Sounds", &object.GetTransform()).AddComponent<rr::AudioSource>();
    MusicsManager& musics = object.AddComponent<MusicsManager>();
    musics.Sounds = {rr::Ref<rr::AudioSource>(effects)};
    musics.carHorn = GameClips::Horn();
    musics.coin = GameClips::Coin();
    object.SetActive(true);
}

// Four tabs over a scrolled grid of 15 slots that the open tab colours, as a
// shop lays them out: drag the grid, tap a tab.
void BuildShopGrid(const UiKit& kit, rr::Transform& canvas) {
    // Static, because the listener below uses the table after this function has returned.
    static constexpr std::array<glm::vec4, 4> kTabColours = {UiPalette::kOrange, UiPalette::kGreen,
                                                             glm::vec4(0.25f, 0.52f, 0.92f, 1.0f),
                                                             glm::vec4(0.91f, 0.27f, 0.26f, 1.0f)};
    rr::ToggleGroup& tabs = kit.Rect(canvas, "Tabs", {0.0f, -540.0f}, {900.0f, 80.0f})
                                .GetGameObject()
                                .AddComponent<rr::ToggleGroup>();
    for (std::size_t index = 0; index < kTabColours.size(); ++index) {
        // The tab centres fall at -337.5, -112.5, 112.5 and 337.5. With faces 210 wide there are
        // 15 units between tabs, and the outer edges at 442.5 stay inside the row, which is 900
        // wide.
        rr::Image& face = kit.Rect(tabs.GetTransform(), "tab" + std::to_string(index),
                                   {-337.5f + 225.0f * static_cast<float>(index), 0.0f}, {210.0f, 70.0f})
                              .GetGameObject()
                              .AddComponent<rr::Image>();
        face.colour = kTabColours[index];
        face.cornerRadius = 30.0f;
        rr::Image& mark = kit.Rect(face.GetTransform(), "Checkmark", {0.0f, -50.0f}, {150.0f, 12.0f})
                              .GetGameObject()
                              .AddComponent<rr::Image>();
        mark.colour = UiPalette::kInk;
        mark.cornerRadius = 7.0f;
        face.GetGameObject().AddComponent<rr::Toggle>();
    }

    rr::Image& list = kit.Rect(canvas, "ShopList", {0.0f, -775.0f}, {900.0f, 310.0f})
                          .GetGameObject()
                          .AddComponent<rr::Image>();
    list.colour = UiPalette::kPanel;
    list.cornerRadius = 40.0f;
    list.GetGameObject().AddComponent<rr::RectMask>();
    rr::RectTransform& content = kit.Rect(list.GetTransform(), "Content", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchored along the list's top edge with the pivot at the top, so the content takes the
    // list's width and grows downwards as its height increases.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.pivot = {0.5f, 1.0f};
    rr::GridLayoutGroup& grid = content.GetGameObject().AddComponent<rr::GridLayoutGroup>();
    grid.padding = {.left = 30.0f, .right = 30.0f, .top = 30.0f, .bottom = 30.0f};
    grid.cellSize = {260.0f, 120.0f};
    grid.spacing = {20.0f, 20.0f};
    // Three columns use 3 * 260 + 2 * 20 + 60 = 880 of the 900 units. The 15 slots make five rows,
    // 5 * 120 + 4 * 20 + 60 = 740 high in a window of 310, so there is something to scroll.
    grid.columns = 3;
    auto slots = std::make_shared<std::vector<rr::Ref<rr::Image>>>();
    for (int slot = 0; slot < 15; ++slot) {
        rr::Image& cell =
            kit.Rect(content.GetTransform(), "slot" + std::to_string(slot), {0.0f, 0.0f}, {0.0f, 0.0f})
                .GetGameObject()
                .AddComponent<rr::Image>();
        cell.colour = kTabColours[0];
        cell.cornerRadius = 30.0f;
        kit.Label(cell.GetTransform(), "Text", {0.0f, 0.0f}, {200.0f, 100.0f}, std::to_string(slot + 1),
                  72.0f)
            .colour = {1.0f, 1.0f, 1.0f, 1.0f};
        cell.GetGameObject().AddComponent<rr::Button>();
        slots->push_back(cell);
    }
    list.GetGameObject().AddComponent<rr::ScrollView>();
    // The listener keeps the slot list alive through the shared pointer and skips cells that have
    // been destroyed. The tab's index picks the colour, so the group may not hold more tabs than
    // kTabColours has entries.
    tabs.onValueChanged.AddListener([slots](int index) {
        for (const rr::Ref<rr::Image>& cell : *slots) {
            if (cell) {
                cell->colour = kTabColours[static_cast<std::size_t>(index)];
            }
        }
    });
}

// A small prize card with a car turning on it in 3-D, as a dialog shows its
// prize model: the car stands on the card and under its ribbon.
void BuildPrizeCard(const UiKit& kit, rr::Scene& scene, rr::Transform& canvas) {
    rr::Image& card = kit.Panel(canvas, "PrizeCard", {380.0f, 170.0f}, {240.0f, 260.0f});
    rr::UiModel& view = kit.Rect(card.GetTransform(), "Model", {0.0f, 10.0f}, {220.0f, 220.0f})
                            .GetGameObject()
                            .AddComponent<rr::UiModel>();
    // The tilt and the scale sit on the turntable and the spin on the car inside it, so the car
    // turns about its own tilted axis. Scale 70 makes one model unit 70 canvas units.
    rr::GameObject& turntable = scene.CreateGameObject("Turntable", &view.GetTransform());
    turntable.GetTransform().SetLocalPosition({0.0f, -40.0f, 0.0f});
    turntable.GetTransform().SetLocalEulerAngles({-30.0f, 0.0f, 0.0f});
    turntable.GetTransform().SetLocalScale(glm::vec3(70.0f));
    rr::GameObject& car = scene.CreateGameObject("Car", &turntable.GetTransform());
    AddMesh(car, CarModels::BuildCar(CarModels::CarLength::Short, DemoPalette::kRedCar), glm::vec4(1.0f));
    // FastBeyond360 keeps the full turn; a shortest-path rotation to 360 degrees would not move at
    // all. Linear easing with Restart hides the seam between rounds, at a steady 90 degrees a
    // second.
    rr::Tweens::LocalRotate(car.GetTransform(), {0.0f, 360.0f, 0.0f}, 4.0f, rr::RotateMode::FastBeyond360)
        .SetLoops(-1, rr::LoopType::Restart)
        .SetEase(rr::Ease::Linear);
    rr::Image& ribbon = kit.Rect(card.GetTransform(), "Ribbon", {0.0f, -100.0f}, {200.0f, 40.0f})
                            .GetGameObject()
                            .AddComponent<rr::Image>();
    ribbon.colour = UiPalette::kOrange;
    ribbon.cornerRadius = 20.0f;
}

// Confetti over the whole UI, in the UI's units: one particle unit is 80
// canvas units, so the scene's preset bursts across the screen.
rr::ParticleSystem& BuildConfetti(rr::Scene& scene, rr::Transform& canvas) {
    rr::RectTransform& holder = rr::RectTransform::Create(scene, "Confetti", &canvas);
    holder.anchoredPosition = {0.0f, 350.0f};
    holder.GetTransform().SetLocalScale(glm::vec3(80.0f));
    rr::ParticleSettings settings = ParticlePresets::Confetti();
    // Off, so the first burst waits for the add button.
    settings.playOnAwake = false;
    rr::ParticleSystem& confetti = holder.GetGameObject().AddComponent<rr::ParticleSystem>(settings);
    holder.GetGameObject().AddComponent<rr::UiParticles>();
    return confetti;
}

void BuildPanel(rr::Scene& scene) {
    rr::GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<rr::Canvas>();
    canvasObject.AddComponent<rr::UiInput>();
    rr::Transform& canvas = canvasObject.GetTransform();
    const UiKit kit(scene, GameClips::Click());

    rr::Image& panel = kit.Panel(canvas, "Panel", {0.0f, 620.0f}, {900.0f, 520.0f});
    Icon& coin = kit.Rect(panel.GetTransform(), "Coin", {-330.0f, 120.0f}, {140.0f, 140.0f})
                     .GetGameObject()
                     .AddComponent<Icon>();
    coin.kind = IconKind::Coin;
    rr::Text& title =
        kit.Label(panel.GetTransform(), "Title", {60.0f, 120.0f}, {640.0f, 140.0f}, "Ring Road", 96.0f);
    rr::Text& counter = kit.Label(panel.GetTransform(), "Counter", {0.0f, 10.0f}, {820.0f, 80.0f},
                                  "Tap a car or a button", 52.0f);

    const glm::vec2 buttonSize{360.0f, 150.0f};
    rr::Button& add =
        kit.Button(panel.GetTransform(), "btnAdd", {-200.0f, -140.0f}, buttonSize, UiPalette::kGreen, "+1");
    rr::Button& reset = kit.Button(panel.GetTransform(), "btnReset", {200.0f, -140.0f}, buttonSize,
                                   UiPalette::kOrange, "Reset");
    BuildShopGrid(kit, canvas);
    BuildPrizeCard(kit, scene, canvas);
    // One count shared by both listeners: after a reset, the next tap on add shows 1 again.
    auto clicks = std::make_shared<int>(0);
    // BuildConfetti runs once, here, while the capture is set up, and not at each click. As its
    // holder is made after the panel, the shop grid and the card, it is the canvas's last child
    // and is drawn over them. The counter is held by plain reference, so it must live as long as
    // the buttons.
    add.onClick.AddListener([clicks, &counter = counter, title = rr::Ref<rr::Text>(title),
                             confetti = rr::Ref<rr::ParticleSystem>(BuildConfetti(scene, canvas))] {
        ++*clicks;
        counter.text = "Clicks: " + std::to_string(*clicks) + " <sprite=0>";
        if (title) {
            // Two Yoyo loops go out and back, so the title is at its old size again after 0.24
            // seconds.
            rr::Tweens::Scale(title->GetTransform(), 1.15f, 0.12f).SetLoops(2, rr::LoopType::Yoyo);
        }
        if (confetti) {
            confetti->Stop();
            confetti->Play();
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
