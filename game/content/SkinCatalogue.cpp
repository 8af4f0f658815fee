#include "game/content/SkinCatalogue.h"

#include "engine/base/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/CarModels.h"
#include "game/content/CarStyles.h"
#include "game/content/IconPainter.h"
#include "game/content/LevelBuilder.h"
#include "game/content/ModelClips.h"
#include "game/content/ParticlePresets.h"
#include "game/content/PedestrianModels.h"
#include "game/content/RingGeometry.h"
#include "game/content/TrailStyles.h"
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

constexpr std::array<int, SkinCatalogue::kManSkins> kManShirt{
    0x4D8FEB, 0xEE4D47, 0x47C46A, 0xF4C430, 0x9B5DE5, 0xFF8C42, 0x2EC4B6, 0xF15BB5, 0x333333};
constexpr std::array<int, SkinCatalogue::kManSkins> kManHair{0x5A3825, 0x1E1E1E, 0xE3B04B, 0x8B3A1E, 0x5A3825,
                                                             0x1E1E1E, 0xC0C0C0, 0xE3B04B, 0x8B3A1E};

// One look per environment skin: foliage, trunk, ground tint and the kind of
// scenery that rings the lot.
enum class Scenery { Trees, Pines, Cacti, Blocks, Palms, Lamps, Candy };
struct Theme {
    const char* name;
    int foliage;
    int trunk;
    int ground;
    Scenery scenery;
};
constexpr std::array<Theme, SkinCatalogue::kEnviSkins> kThemes{{
    {"park", 0x5DBB63, 0x8B5A2B, 0x8CCB6E, Scenery::Trees},
    {"autumn", 0xF08A24, 0x7A4A21, 0xC9B458, Scenery::Trees},
    {"winter", 0xF4F8FB, 0x6B4F3A, 0xE8F1F8, Scenery::Pines},
    {"desert", 0x6A994E, 0x6A994E, 0xE9C46A, Scenery::Cacti},
    {"city", 0x9AA5B1, 0x52606D, 0xB8C0C8, Scenery::Blocks},
    {"beach", 0x2A9D8F, 0x9C6644, 0xF6E3B4, Scenery::Palms},
    {"night", 0xFFE066, 0x2B2D42, 0x3D4A5C, Scenery::Lamps},
    {"candy", 0xFF8FAB, 0xFFFFFF, 0xFFD6E0, Scenery::Candy},
}};

Mesh CarMesh(int skin, CarLength length, int variant) {
    static MeshCache<std::tuple<int, int, int>> cache;
    return SharedMesh(cache, std::make_tuple(skin, static_cast<int>(length), variant), [=] {
        return std::make_shared<const rr::MeshData>(
            CarStyles::Build(skin, LevelBuilder::CarSize(length).z, variant));
    });
}

void AddRenderer(rr::TemplateNode& node, Mesh mesh, bool castShadows = true, Mesh shadowMesh = {}) {
    auto& renderer = node.AddComponent<rr::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = castShadows;
    renderer.shadowMesh = std::move(shadowMesh);
}

// Cars and pedestrians come by the dozen and move: their shadows come from a
// few boxes, which keeps a moving big lot at frame rate on a software renderer.
Mesh CarShadowMesh(int skin, CarLength length) {
    static MeshCache<std::pair<int, int>> cache;
    return SharedMesh(cache, std::make_pair(skin, static_cast<int>(length)), [=] {
        return std::make_shared<const rr::MeshData>(CarStyles::Shadow(skin, LevelBuilder::CarSize(length).z));
    });
}

// The faint dark pad under a car, a child of its body so it shakes and
// turns with it.
void AddContactShadow(rr::TemplateNode& body, CarLength length) {
    static MeshCache<int> cache;
    auto& renderer = body.AddChild("Shade").AddComponent<rr::MeshRenderer>();
    renderer.mesh = SharedMesh(cache, static_cast<int>(length), [=] {
        return std::make_shared<const rr::MeshData>(
            CarModels::BuildContactShadow(LevelBuilder::CarSize(length).z));
    });
    renderer.material = rr::Material{.colour = {1.0f, 1.0f, 1.0f, 0.3f}, .unlit = true};
    renderer.castShadows = false;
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

// One piece of scenery at the origin, standing on y = 0.
void AddProp(rr::ModelBuilder& model, const Theme& theme, glm::vec3 at, float size, int salt) {
    const glm::vec4 foliage = Rgb(theme.foliage);
    const glm::vec4 trunk = Rgb(theme.trunk);
    switch (theme.scenery) {
    case Scenery::Trees:
        model.Add(rr::MeshLibrary::Cylinder(0.08f * size, 0.5f * size, 8, true, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, 0.25f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Sphere(0.38f * size, 10, 6, foliage),
                  rr::PartPose{at + glm::vec3{0.0f, 0.75f * size, 0.0f}});
        break;
    case Scenery::Pines:
        model.Add(rr::MeshLibrary::Cylinder(0.07f * size, 0.3f * size, 8, true, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, 0.15f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Cone(0.4f * size, 1.0f * size, 10, true, {0.25f, 0.5f, 0.35f, 1.0f}),
                  rr::PartPose{at + glm::vec3{0.0f, 0.8f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Cone(0.22f * size, 0.4f * size, 10, true, foliage),
                  rr::PartPose{at + glm::vec3{0.0f, 1.15f * size, 0.0f}});
        break;
    case Scenery::Cacti:
        model.Add(rr::MeshLibrary::Capsule(0.12f * size, 0.8f * size, 8, 3, foliage),
                  rr::PartPose{at + glm::vec3{0.0f, 0.45f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Capsule(0.08f * size, 0.3f * size, 8, 3, foliage),
                  rr::PartPose{at + glm::vec3{0.18f * size, 0.5f * size, 0.0f}});
        break;
    case Scenery::Blocks: {
        const float height = (0.8f + 0.4f * static_cast<float>(salt % 4)) * size;
        model.Add(rr::MeshLibrary::BevelledBox({0.9f * size, height, 0.9f * size}, 0.05f, 2, foliage),
                  rr::PartPose{at + glm::vec3{0.0f, height * 0.5f, 0.0f}});
        model.Add(rr::MeshLibrary::Box({0.92f * size, 0.08f, 0.92f * size}, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, height, 0.0f}});
        break;
    }
    case Scenery::Palms:
        model.Add(rr::MeshLibrary::Cylinder(0.07f * size, 1.0f * size, 8, true, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, 0.5f * size, 0.0f}});
        for (int leaf = 0; leaf < 4; ++leaf) {
            model.Add(rr::MeshLibrary::Box({0.7f * size, 0.04f, 0.16f * size}, foliage),
                      rr::PartPose{at + glm::vec3{0.0f, 1.0f * size, 0.0f},
                                   {0.0f, 45.0f * static_cast<float>(leaf), -15.0f}});
        }
        break;
    case Scenery::Lamps:
        model.Add(rr::MeshLibrary::Cylinder(0.04f * size, 1.1f * size, 6, true, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, 0.55f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Sphere(0.12f * size, 8, 5, foliage),
                  rr::PartPose{at + glm::vec3{0.0f, 1.15f * size, 0.0f}});
        break;
    case Scenery::Candy:
        model.Add(rr::MeshLibrary::Cylinder(0.04f * size, 0.7f * size, 6, true, trunk),
                  rr::PartPose{at + glm::vec3{0.0f, 0.35f * size, 0.0f}});
        model.Add(rr::MeshLibrary::Sphere(0.25f * size, 10, 6, salt % 2 == 0 ? foliage : Rgb(0x9BF6FF)),
                  rr::PartPose{at + glm::vec3{0.0f, 0.8f * size, 0.0f}});
        break;
    }
}

// Scenery in a band outside the ring road, leaving the exit road clear.
Mesh SceneryMesh(int lotClass, int skin) {
    const LotSize& lot = kLotSizes[lotClass];
    const Theme& theme = kThemes[skin];
    const RingGeometry ring = RingGeometry::ForLot(lot.columns, lot.rows);
    const float inner = RingGeometry::kTurnRadius + RingGeometry::kLaneWidth + 0.8f;
    const float hw = ring.halfWidth + inner;
    const float hd = ring.halfDepth + inner;
    const float exitZ = ring.LaneLine(3);
    rr::ModelBuilder model;
    const float groundSize = 2.0f * (static_cast<float>(std::max(lot.columns, lot.rows)) + 16.0f);
    model.Add(rr::MeshLibrary::Box({groundSize, 0.005f, groundSize}, Rgb(theme.ground)),
              rr::PartPose{{0.0f, -0.02f, 0.0f}});
    int salt = lotClass * 7 + skin;
    auto place = [&](glm::vec3 at) {
        if (at.x < -ring.halfWidth && std::abs(at.z - exitZ) < 1.6f) {
            return;
        }
        const float size = 0.8f + 0.1f * static_cast<float>(salt % 5);
        AddProp(model, theme, at, size, salt);
        salt = static_cast<int>((static_cast<unsigned>(salt) * 1103515245u + 12345u) >> 8 & 0x7FFFu);
    };
    const float step = 1.6f;
    for (float x = -hw; x <= hw + 0.01f; x += step) {
        place({x, 0.0f, hd});
        place({x, 0.0f, -hd});
        place({x + 0.8f, 0.0f, hd + 1.4f});
        place({x + 0.8f, 0.0f, -hd - 1.4f});
    }
    for (float z = -hd + step; z <= hd - step + 0.01f; z += step) {
        place({hw, 0.0f, z});
        place({-hw, 0.0f, z});
        place({hw + 1.4f, 0.0f, z + 0.8f});
        place({-hw - 1.4f, 0.0f, z + 0.8f});
    }
    return std::make_shared<const rr::MeshData>(model.Build());
}

Mesh HalloweenMesh(int lotClass) {
    const LotSize& lot = kLotSizes[lotClass];
    const RingGeometry ring = RingGeometry::ForLot(lot.columns, lot.rows);
    const float out = RingGeometry::kTurnRadius + RingGeometry::kLaneWidth + 0.2f;
    rr::ModelBuilder model;
    const glm::vec4 pumpkin = Rgb(0xF77F00);
    const glm::vec4 stem = Rgb(0x386641);
    const std::array<glm::vec3, 4> corners{{{-ring.halfWidth - out, 0.0f, ring.halfDepth + out},
                                            {ring.halfWidth + out, 0.0f, ring.halfDepth + out},
                                            {ring.halfWidth + out, 0.0f, -ring.halfDepth - out},
                                            {ring.halfWidth * 0.5f, 0.0f, -ring.halfDepth - out}}};
    for (const glm::vec3& at : corners) {
        model.Add(rr::MeshLibrary::Sphere(0.3f, 12, 8, pumpkin),
                  rr::PartPose{at + glm::vec3{0.0f, 0.25f, 0.0f}, {}, {1.0f, 0.8f, 1.0f}});
        model.Add(rr::MeshLibrary::Cylinder(0.04f, 0.12f, 6, true, stem),
                  rr::PartPose{at + glm::vec3{0.0f, 0.52f, 0.0f}});
    }
    return std::make_shared<const rr::MeshData>(model.Build());
}

// 64 × 64 RGBA: a rounded tile in the skin's colour with a simple mark.
// The pedestrian and environment icons: a mark on a tile of the skin's colour.
std::vector<std::uint8_t> MarkIconPixels(SkinKind kind, int skin) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4, 0);
    const glm::vec4 main = kind == SkinKind::Envi ? Rgb(kThemes[skin].ground) : Rgb(kManShirt[skin]);
    const glm::vec4 mark = kind == SkinKind::Envi ? Rgb(kThemes[skin].foliage) : glm::vec4{1.0f};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Rounded square tile.
            const float qx = std::max(std::abs(u) - 0.7f, 0.0f);
            const float qy = std::max(std::abs(v) - 0.7f, 0.0f);
            const bool tile = qx * qx + qy * qy < 0.25f * 0.25f;
            const bool inMark = kind == SkinKind::Envi
                                    ? v > -0.5f && v < 0.5f && std::abs(u) < (0.5f - v) * 0.5f
                                    : (u * u + (v + 0.3f) * (v + 0.3f) < 0.06f) ||
                                          (std::abs(u) < 0.25f && v > -0.05f && v < 0.6f);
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

std::vector<std::uint8_t> IconPixels(SkinKind kind, int skin) {
    switch (kind) {
    case SkinKind::Car:
        // The medium length shows a style best: room for its extras, and
        // not so long that the tile shrinks it.
        return IconPainter::Model(CarStyles::Build(skin, LevelBuilder::CarSize(CarLength::Medium).z, 0),
                                  CarStyles::Paint(skin, 0));
    case SkinKind::Trail:
        return IconPainter::Trail(TrailStyles::Settings(skin));
    case SkinKind::Man:
    case SkinKind::Envi:
        break;
    }
    return MarkIconPixels(kind, skin);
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
    AddRenderer(body, CarMesh(skin, length, variant), true, CarShadowMesh(skin, length));
    AddContactShadow(body, length);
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
    static MeshCache<std::pair<int, int>> sceneryCache;
    static MeshCache<int> halloweenCache;
    const Mesh scenery =
        SharedMesh(sceneryCache, std::make_pair(lotClass, skin), [=] { return SceneryMesh(lotClass, skin); });
    const Mesh halloween = SharedMesh(halloweenCache, lotClass, [=] { return HalloweenMesh(lotClass); });
    rr::TemplateNode root("Envi " + std::string(kLotSizes[lotClass].name) + " " + kThemes[skin].name);
    AddRenderer(root.AddChild("Scenery"), scenery);
    rr::TemplateNode& event = root.AddChild("Event");
    rr::TemplateNode& pumpkins = event.AddChild("Halloween");
    pumpkins.active = false;
    AddRenderer(pumpkins, halloween);
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::Trail(int skin) {
    skin = SafeId(SkinKind::Trail, skin);
    rr::ParticleSettings settings = TrailStyles::Settings(skin);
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
        id = rr::TextureRegistry::Register(IconPainter::kSize, IconPainter::kSize, 4, IconPixels(kind, skin));
    }
    return id;
}
