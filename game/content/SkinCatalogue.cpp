#include "game/content/SkinCatalogue.h"

#include "engine/base/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/CarModels.h"
#include "game/content/EnvironmentBuilder.h"
#include "game/content/EnvironmentIcon.h"
#include "game/content/LevelBuilder.h"
#include "game/content/ModelClips.h"
#include "game/content/ParticlePresets.h"
#include "game/content/PedestrianModels.h"
#include "game/traffic/ClipAnimator.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

using Mesh = std::shared_ptr<const rr::MeshData>;
template <class Key>
using MeshCache = std::map<Key, std::weak_ptr<const rr::MeshData>>;

// The mesh kept under key while anything (a template, a live renderer) still
// holds it, otherwise built anew: a model no longer shown leaves memory.
template <class Key, class Build>
Mesh SharedMesh(MeshCache<Key>& cache, const Key& key, Build build) {
    std::weak_ptr<const rr::MeshData>& slot = cache[key];
    Mesh mesh = slot.lock();
    if (!mesh) {
        mesh = build();
        slot = mesh;
    }
    return mesh;
}

glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// Body colour of each car skin; cabins, windows and bumpers vary by variant.
constexpr std::array<int, SkinCatalogue::kCarSkins> kCarPaint{
    0xEE4D47, 0x3D8BEB, 0x47C46A, 0xF4C430, 0x9B5DE5, 0xFF8C42, 0x2EC4B6,
    0xF15BB5, 0x6D6875, 0xE9ECEF, 0x1B263B, 0x8AC926, 0xC1121F, 0x00BBF9};
constexpr std::array<int, SkinCatalogue::kCarVariants> kCabin{0xF8F4EC, 0x2B2D42, 0xFFE8A3};
constexpr std::array<int, SkinCatalogue::kCarVariants> kAccent{0xFAD02C, 0xD9D9D9, 0x3A3A3A};

constexpr std::array<int, SkinCatalogue::kManSkins> kManShirt{
    0x4D8FEB, 0xEE4D47, 0x47C46A, 0xF4C430, 0x9B5DE5, 0xFF8C42, 0x2EC4B6, 0xF15BB5, 0x333333};
constexpr std::array<int, SkinCatalogue::kManSkins> kManHair{0x5A3825, 0x1E1E1E, 0xE3B04B, 0x8B3A1E, 0x5A3825,
                                                             0x1E1E1E, 0xC0C0C0, 0xE3B04B, 0x8B3A1E};

constexpr std::array<int, SkinCatalogue::kTrailSkins> kTrailColour{
    0xFFFFFF, 0xFFD166, 0x06D6A0, 0x118AB2, 0xEF476F, 0x9B5DE5, 0xFF8C42,
    0x8AC926, 0x00BBF9, 0xF15BB5, 0xC1121F, 0xE9ECEF, 0x6D6875, 0xFEE440};

CarModels::CarLength ModelLength(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return CarModels::CarLength::Short;
    case CarLength::Medium:
        return CarModels::CarLength::Medium;
    case CarLength::Long:
        return CarModels::CarLength::Long;
    }
    return CarModels::CarLength::Short;
}

Mesh BuildCarMesh(int skin, CarLength length, int variant) {
    CarModels::CarColours colours;
    colours.body = Rgb(kCarPaint[skin]);
    colours.cabin = Rgb(kCabin[variant]);
    colours.accent = Rgb(kAccent[variant]);
    const rr::MeshData model = CarModels::BuildCar(ModelLength(length), colours);
    // The model fills its lot cells; squeeze it to the trigger's length so
    // what the player sees is what bumps.
    const float footprint = CarModels::Footprint(ModelLength(length)).y;
    const float scale = LevelBuilder::CarSize(length).z / footprint;
    rr::MeshData body;
    body.Append(model, glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, scale}));
    if (variant == 2) {
        // A roof box tells the third variant apart at a glance.
        const float roof = static_cast<float>(body.Bounds().max.y);
        body.Append(rr::MeshLibrary::BevelledBox({0.5f, 0.12f, LevelBuilder::CarSize(length).z * 0.35f},
                                                 0.04f, 2, Rgb(kAccent[variant])),
                    glm::translate(glm::mat4(1.0f), {0.0f, roof + 0.05f, -0.1f}));
    }
    return std::make_shared<const rr::MeshData>(std::move(body));
}

Mesh CarMesh(int skin, CarLength length, int variant) {
    static MeshCache<std::tuple<int, int, int>> cache;
    return SharedMesh(cache, std::make_tuple(skin, static_cast<int>(length), variant),
                      [=] { return BuildCarMesh(skin, length, variant); });
}

void AddRenderer(rr::TemplateNode& node, Mesh mesh, bool castShadows = true, Mesh shadowMesh = {}) {
    auto& renderer = node.AddComponent<rr::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = castShadows;
    renderer.shadowMesh = std::move(shadowMesh);
}

// Cars and pedestrians come by the dozen and move: their shadows come from a
// few boxes, which keeps a moving big lot at frame rate on a software renderer.
Mesh CarShadowMesh(CarLength length) {
    static std::map<int, Mesh> cache;
    Mesh& mesh = cache[static_cast<int>(length)];
    if (!mesh) {
        const float footprint = CarModels::Footprint(ModelLength(length)).y;
        const float scale = LevelBuilder::CarSize(length).z / footprint;
        rr::MeshData shadow;
        shadow.Append(CarModels::BuildCarShadow(ModelLength(length)),
                      glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, scale}));
        mesh = std::make_shared<const rr::MeshData>(std::move(shadow));
    }
    return mesh;
}

// The drawn parts of one pedestrian skin, built on first use.
struct ManMeshes {
    Mesh torso;
    Mesh leg;
    Mesh arm;
};

const ManMeshes& ManParts(int skin) {
    static std::map<int, ManMeshes> cache;
    ManMeshes& meshes = cache[skin];
    if (!meshes.torso) {
        PedestrianModels::PedestrianColours colours;
        colours.body = Rgb(kManShirt[skin]);
        colours.hair = Rgb(kManHair[skin]);
        PedestrianModels::PedestrianParts parts = PedestrianModels::BuildPedestrianParts(colours);
        meshes.torso = std::make_shared<const rr::MeshData>(std::move(parts.torso));
        meshes.leg = std::make_shared<const rr::MeshData>(std::move(parts.leg));
        meshes.arm = std::make_shared<const rr::MeshData>(std::move(parts.arm));
    }
    return meshes;
}

// 64 × 64 RGBA: a rounded tile in the skin's colour with a simple mark.
std::vector<std::uint8_t> IconPixels(SkinKind kind, int skin) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4, 0);
    glm::vec4 main{1.0f};
    switch (kind) {
    case SkinKind::Car:
        main = Rgb(kCarPaint[skin]);
        break;
    case SkinKind::Man:
        main = Rgb(kManShirt[skin]);
        break;
    case SkinKind::Envi:
        return EnvironmentIcon::Pixels(skin, kSize);
    case SkinKind::Trail:
        main = Rgb(kTrailColour[skin]);
        break;
    }
    const glm::vec4 mark{1.0f};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Rounded square tile.
            const float qx = std::max(std::abs(u) - 0.7f, 0.0f);
            const float qy = std::max(std::abs(v) - 0.7f, 0.0f);
            const bool tile = qx * qx + qy * qy < 0.25f * 0.25f;
            bool inMark = false;
            switch (kind) {
            case SkinKind::Car:
                inMark = std::abs(u) < 0.3f && std::abs(v) < 0.55f;
                break;
            case SkinKind::Man:
                inMark = (u * u + (v + 0.3f) * (v + 0.3f) < 0.06f) ||
                         (std::abs(u) < 0.25f && v > -0.05f && v < 0.6f);
                break;
            case SkinKind::Envi: // returned above
                break;
            case SkinKind::Trail:
                inMark = std::abs(v - 0.3f * std::sin(u * 3.0f)) < 0.12f && std::abs(u) < 0.7f;
                break;
            }
            const glm::vec4 colour = inMark ? mark : main;
            std::uint8_t* pixel = &pixels[(y * kSize + x) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
            }
            pixel[3] = tile ? 255 : 0;
        }
    }
    return pixels;
}

} // namespace

int SkinCatalogue::Count(SkinKind kind) {
    switch (kind) {
    case SkinKind::Car:
        return kCarSkins;
    case SkinKind::Trail:
        return kTrailSkins;
    case SkinKind::Man:
        return kManSkins;
    case SkinKind::Envi:
        return kEnviSkins;
    }
    return 0;
}

std::string_view SkinCatalogue::KindName(SkinKind kind) {
    switch (kind) {
    case SkinKind::Car:
        return "car";
    case SkinKind::Trail:
        return "trail";
    case SkinKind::Man:
        return "man";
    case SkinKind::Envi:
        return "envi";
    }
    return "?";
}

int SkinCatalogue::SafeId(SkinKind kind, int id) {
    if (id >= 0 && id < Count(kind)) {
        return id;
    }
    rr::Log::Warning("SkinCatalogue: saved " + std::string(KindName(kind)) + " skin " + std::to_string(id) +
                     " is not in the catalogue (0 to " + std::to_string(Count(kind) - 1) + "); using skin 0");
    return 0;
}

rr::Template SkinCatalogue::CarModel(int skin, CarLength length, int variant) {
    skin = SafeId(SkinKind::Car, skin);
    variant = (variant % kCarVariants + kCarVariants) % kCarVariants;
    rr::TemplateNode root("Car " + std::to_string(skin) + " " + std::string(CarLengthName(length)) + " " +
                          std::to_string(variant));
    rr::TemplateNode& body = root.AddChild("Body");
    AddRenderer(body, CarMesh(skin, length, variant), true, CarShadowMesh(length));
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::ManModel(int skin) {
    skin = SafeId(SkinKind::Man, skin);
    const ManMeshes& meshes = ManParts(skin);
    rr::TemplateNode root("Man " + std::to_string(skin));
    rr::TemplateNode& body = root.AddChild("Body");
    rr::TemplateNode& anim = body.AddChild("Anim");
    auto& animator = anim.AddComponent<ClipAnimator>();
    animator.clips = ModelClips::Pedestrian();
    animator.defaultState = "AnimMan" + std::to_string(skin);
    animator.restState = "Stand";
    rr::TemplateNode& torso = anim.AddChild("Torso");
    static const Mesh shadow =
        std::make_shared<const rr::MeshData>(PedestrianModels::BuildPedestrianShadow());
    AddRenderer(torso, meshes.torso, true, shadow);
    // The limbs are small and move: the torso's post shadows the whole walker.
    for (const auto& [side, x] : {std::pair{'L', -1.0f}, std::pair{'R', 1.0f}}) {
        const glm::vec3 mirror{x, 1.0f, 1.0f};
        rr::TemplateNode& leg = anim.AddChild(std::string("Leg") + side);
        leg.localPosition = PedestrianModels::kHip * mirror;
        AddRenderer(leg, meshes.leg, false);
        rr::TemplateNode& arm = torso.AddChild(std::string("Arm") + side);
        arm.localPosition = PedestrianModels::kShoulder * mirror;
        AddRenderer(arm, meshes.arm, false);
    }
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::Environment(int lotClass, int skin) {
    skin = SafeId(SkinKind::Envi, skin);
    if (lotClass < 0 || lotClass >= kLotClasses) {
        rr::Log::Warning("SkinCatalogue: lot-size class " + std::to_string(lotClass) +
                         " does not exist; using 0");
        lotClass = 0;
    }
    return EnvironmentBuilder::Build(lotClass, skin);
}

rr::Template SkinCatalogue::Trail(int skin) {
    skin = SafeId(SkinKind::Trail, skin);
    glm::vec4 colour = Rgb(kTrailColour[skin]);
    colour.a = 0.8f;
    rr::ParticleSettings settings = ParticlePresets::CarTrail(colour);
    settings.playOnAwake = false;
    rr::TemplateNode root("Trail " + std::to_string(skin));
    root.AddComponent<rr::ParticleSystem>(std::move(settings));
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::Coin() {
    rr::ParticleSettings settings = ParticlePresets::CoinBurst();
    settings.playOnAwake = false;
    rr::TemplateNode root("ParticleCoin");
    root.localPosition = {0.0f, 0.8f, 0.0f};
    root.AddComponent<rr::ParticleSystem>(std::move(settings));
    return rr::Template(std::move(root));
}

std::uint32_t SkinCatalogue::Icon(SkinKind kind, int skin) {
    skin = SafeId(kind, skin);
    static std::map<std::pair<int, int>, std::uint32_t> registered;
    std::uint32_t& id = registered[{static_cast<int>(kind), skin}];
    if (id == 0) {
        id = rr::TextureRegistry::Register(64, 64, 4, IconPixels(kind, skin));
    }
    return id;
}
