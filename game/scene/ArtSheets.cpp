#include "game/scene/ArtSheets.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Camera.h"
#include "engine/timing/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/GameClips.h"
#include "game/content/SkinCatalogue.h"
#include "game/scene/DemoPalette.h"
#include "game/traffic/ClipAnimator.h"
#include "game/ui/UiKit.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr glm::vec3 kSky{0.62f, 0.84f, 0.96f};
constexpr float kPitch = 55.0f;

// Drives its car forward at a steady speed, as a launched car does.
class SheetDrive : public rr::ComponentOf<SheetDrive> {
public:
    float speed = 4.0f;

    void Update() override { GetTransform().Translate({0.0f, 0.0f, speed * rr::Time::DeltaTime()}); }
};

// An orthographic sun-lit stage looking down on centre, halfHeight world
// units from the picture's middle to its top, over a lot of ground centred
// on lot.
void BuildStage(rr::Scene& scene, glm::vec3 centre, float halfHeight, glm::vec3 lot, glm::vec2 ground) {
    rr::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetEulerAngles({kPitch, 0.0f, 0.0f});
    camera.GetTransform().SetPosition(centre - camera.GetTransform().Forward() * 40.0f);
    rr::Camera& lens = camera.AddComponent<rr::Camera>();
    lens.orthographic = true;
    lens.orthographicSize = halfHeight;
    lens.farClip = 100.0f;
    camera.AddComponent<rr::CameraBackground>(kSky);

    rr::GameObject& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<rr::Light>();

    rr::GameObject& slab = scene.CreateGameObject("Lot");
    rr::MeshRenderer& renderer = slab.AddComponent<rr::MeshRenderer>(
        std::make_shared<const rr::MeshData>(rr::MeshLibrary::RoundedSlab(ground, 0.8f, 0.02f, 6)),
        rr::Material{});
    renderer.material.colour = DemoPalette::kAsphalt;
    renderer.castShadows = false;
    slab.GetTransform().SetPosition({lot.x, -0.01f, lot.z});
}

rr::GameObject& PlaceCar(rr::Scene& scene, int skin, CarLength length, int variant, glm::vec3 at, float yaw) {
    rr::GameObject& car = scene.CreateGameObject("Car " + std::to_string(skin));
    car.GetTransform().SetPosition(at);
    car.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    const rr::Template model = SkinCatalogue::CarModel(skin, length, variant);
    scene.Instantiate(model.Child("Body"), &car.GetTransform(), at, car.GetTransform().Rotation());
    return car;
}

// The shop icons of a kind in rows of seven along the bottom of the picture.
void BuildIconStrip(rr::Scene& scene, SkinKind kind, float canvasHeight) {
    rr::GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<rr::Canvas>();
    const UiKit kit(scene, GameClips::Click());
    const int count = SkinCatalogue::Count(kind);
    constexpr float kCell = 150.0f;
    for (int skin = 0; skin < count; ++skin) {
        const float x = (static_cast<float>(skin % 7) - 3.0f) * kCell;
        const float y = -0.5f * canvasHeight + kCell * (1.6f - static_cast<float>(skin / 7));
        rr::Image& icon =
            kit.Rect(canvasObject.GetTransform(), "Icon " + std::to_string(skin), {x, y}, {128.0f, 128.0f})
                .GetGameObject()
                .AddComponent<rr::Image>();
        icon.sprite = SkinCatalogue::Icon(kind, skin);
    }
}

// The pictures are 1080 canvas units wide (the canvas matches width) and
// this tall, so the strip sits at their foot.
constexpr float kSheetCanvasHeight = 1500.0f;

} // namespace

void BuildCarSheetScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    // Four skins a row; each skin's short, medium and long car side by side,
    // turned a little to show a flank, facing the camera: their fronts read.
    constexpr float kCellWidth = 3.7f;
    constexpr float kCellDepth = 3.9f;
    BuildStage(scene, {0.0f, 0.0f, -1.7f * kCellDepth}, 10.6f, {0.0f, 0.0f, -kCellDepth},
               {4.0f * kCellWidth + 1.0f, 4.0f * kCellDepth + 1.0f});
    const std::array<CarLength, 3> lengths{CarLength::Short, CarLength::Medium, CarLength::Long};
    for (int skin = 0; skin < SkinCatalogue::kCarSkins; ++skin) {
        const glm::vec3 cell{(static_cast<float>(skin % 4) - 1.5f) * kCellWidth, 0.0f,
                             (0.5f - static_cast<float>(skin / 4)) * kCellDepth};
        for (int l = 0; l < 3; ++l) {
            PlaceCar(scene, skin, lengths[l], l,
                     cell + glm::vec3{(static_cast<float>(l) - 1.0f) * 1.18f, 0.0f, 0.0f}, 168.0f);
        }
    }
    BuildIconStrip(scene, SkinKind::Car, kSheetCanvasHeight);
}

void BuildTrailSheetScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    // Two columns of seven lanes; the cars start at the left of their column
    // and drive right, each trail where the car controller puts it.
    constexpr float kLane = 2.0f;
    BuildStage(scene, {0.0f, 0.0f, -2.2f * kLane}, 11.6f, {0.0f, 0.0f, -0.4f * kLane}, {19.0f, 15.0f});
    for (int skin = 0; skin < SkinCatalogue::kTrailSkins; ++skin) {
        const glm::vec3 start{skin < 7 ? -6.7f : 1.8f, 0.0f, (3.0f - static_cast<float>(skin % 7)) * kLane};
        rr::GameObject& car = PlaceCar(scene, 0, CarLength::Medium, skin % 3, start, 90.0f);
        car.AddComponent<SheetDrive>();
        rr::GameObject& trail = scene.Instantiate(SkinCatalogue::Trail(skin), &car.GetTransform(), start,
                                                  car.GetTransform().Rotation());
        trail.GetTransform().SetLocalPosition({0.0f, 0.0f, -1.1f});
        trail.GetComponent<rr::ParticleSystem>()->Play();
    }
    BuildIconStrip(scene, SkinKind::Trail, kSheetCanvasHeight);
}

void BuildMenSheetScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    // Three skins a row; each skin walking on the left of its cell, caught
    // mid-stride and seen from the side, and standing idle on its right,
    // turned to the camera.
    constexpr float kCellWidth = 1.5f;
    constexpr float kCellDepth = 1.35f;
    BuildStage(scene, {0.0f, 0.3f, -0.5f * kCellDepth}, 3.0f, {0.0f, 0.0f, 0.0f},
               {3.0f * kCellWidth, 3.0f * kCellDepth + 0.2f});
    for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
        const glm::vec3 cell{(static_cast<float>(skin % 3) - 1.0f) * kCellWidth, 0.0f,
                             (1.0f - static_cast<float>(skin / 3)) * kCellDepth};
        for (const bool walking : {true, false}) {
            const glm::vec3 at = cell + glm::vec3{walking ? -0.3f : 0.3f, 0.0f, 0.0f};
            const glm::quat facing = rr::Angles::EulerToQuat({0.0f, walking ? 90.0f : 165.0f, 0.0f});
            rr::GameObject& man =
                scene.Instantiate(SkinCatalogue::ManModel(skin).Child("Body"), nullptr, at, facing);
            if (walking) {
                // Held at the start of the cycle, where the legs are
                // furthest apart.
                auto* animator =
                    man.GetTransform().Find("Anim")->GetGameObject().GetComponent<ClipAnimator>();
                animator->speed = 0.0f;
                animator->Play("AnimMan" + std::to_string(skin), 0.0f);
            }
        }
    }
    BuildIconStrip(scene, SkinKind::Man, kSheetCanvasHeight);
}
