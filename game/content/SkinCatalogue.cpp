/*
 * Builds the templates and icons behind each choice of skin: cars, walkers, trails and
 * surroundings, together with the coin, bump and crash effects. The methods that take a skin first
 * pass it through SafeId, so the code below them works with a number the catalogue has. Meshes
 * come from caches in the helpers above, which lets many templates share one copy. Those caches
 * and the icon table are function-local statics without a lock, so calls have to come from one
 * thread at a time.
 */
#include "game/content/SkinCatalogue.h"

#include "engine/base/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ParticleOneShot.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/CarModels.h"
#include "game/content/CarStyles.h"
#include "game/content/EnvironmentBuilder.h"
#include "game/content/EnvironmentIcon.h"
#include "game/content/IconPainter.h"
#include "game/content/LevelBuilder.h"
#include "game/content/ModelClips.h"
#include "game/content/ParticlePresets.h"
#include "game/content/PedestrianModels.h"
#include "game/content/PedestrianStyles.h"
#include "game/content/TrailStyles.h"
#include "game/traffic/ClipAnimator.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

using Mesh = std::shared_ptr<const rr::MeshData>;
// The map holds weak pointers, so it never keeps a mesh alive itself; an expired entry stays
// behind as a small empty slot.
template <class Key>
using MeshCache = std::map<Key, std::weak_ptr<const rr::MeshData>>;

// The mesh kept under key while anything (a template, a live renderer) still
// holds it, otherwise built anew: a model no longer shown leaves memory.
template <class Key, class Build>
Mesh SharedMesh(MeshCache<Key>& cache, const Key& key, Build build) {
    // Indexing creates an empty slot for a new key. The reference stays good even if build adds
    // other entries, as std::map does not move its nodes.
    std::weak_ptr<const rr::MeshData>& slot = cache[key];
    // lock yields null both for a key never built and for a mesh already freed, so the two cases
    // share the rebuild below. It also takes ownership, so the mesh cannot vanish before it is
    // returned.
    Mesh mesh = slot.lock();
    if (!mesh) {
        mesh = build();
        // The slot keeps a weak reference only; the returned pointer is the sole owner until a
        // renderer takes it.
        slot = mesh;
    }
    return mesh;
}

// Skin, length and variant all shape the mesh, so all three are in the key. Leaving one out would
// hand a car the mesh of another.
Mesh CarMesh(int skin, CarLength length, int variant) {
    static MeshCache<std::tuple<int, int, int>> cache;
    return SharedMesh(cache, std::make_tuple(skin, static_cast<int>(length), variant), [=] {
        return std::make_shared<const rr::MeshData>(
            CarStyles::Build(skin, LevelBuilder::CarSize(length).z, variant));
    });
}

// The mesh pointers are taken by value and moved on, so the renderer becomes one of the owners
// that keep a cached mesh alive.
void AddRenderer(rr::TemplateNode& node, Mesh mesh, bool castShadows = true, Mesh shadowMesh = {}) {
    auto& renderer = node.AddComponent<rr::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = castShadows;
    renderer.shadowMesh = std::move(shadowMesh);
}

// Cars and pedestrians come by the dozen and move: their shadows come from a
// few boxes, which keeps a moving big lot at frame rate on a software renderer.
Mesh CarShadowMesh(int skin, CarLength length) {
    // No variant in the key: the shadow is built from skin and length alone, so the variants of a
    // car share it.
    static MeshCache<std::pair<int, int>> cache;
    return SharedMesh(cache, std::make_pair(skin, static_cast<int>(length)), [=] {
        return std::make_shared<const rr::MeshData>(CarStyles::Shadow(skin, LevelBuilder::CarSize(length).z));
    });
}

// The faint dark pad under a car, a child of its body so it shakes and
// turns with it.
void AddContactShadow(rr::TemplateNode& body, CarLength length) {
    // Keyed by length alone, so cars of different skins use the same pad.
    static MeshCache<int> cache;
    auto& renderer = body.AddChild("Shade").AddComponent<rr::MeshRenderer>();
    renderer.mesh = SharedMesh(cache, static_cast<int>(length), [=] {
        return std::make_shared<const rr::MeshData>(
            CarModels::BuildContactShadow(LevelBuilder::CarSize(length).z));
    });
    // The alpha of 0.3 keeps the pad faint, and unlit keeps its shade independent of the lighting.
    // It casts no shadow, being one itself.
    renderer.material = rr::Material{.colour = {1.0f, 1.0f, 1.0f, 0.3f}, .unlit = true};
    renderer.castShadows = false;
}

// The drawn parts of one pedestrian skin, built on first use.
struct ManMeshes {
    Mesh torso;
    Mesh head;
    // One mesh serves both legs, and arm likewise both arms; ManModel adds a renderer for each
    // side.
    Mesh leg;
    Mesh arm;
};

// Unlike the car caches, this one owns its meshes, so a skin once built stays in memory for the
// rest of the run. The returned reference remains valid when other skins are added.
const ManMeshes& ManParts(int skin) {
    static std::map<int, ManMeshes> cache;
    ManMeshes& meshes = cache[skin];
    // The torso stands for the whole set, since the four parts are built together.
    if (!meshes.torso) {
        PedestrianModels::PedestrianParts parts =
            PedestrianModels::BuildPedestrianParts(PedestrianStyles::Look(skin));
        meshes.torso = std::make_shared<const rr::MeshData>(std::move(parts.torso));
        meshes.head = std::make_shared<const rr::MeshData>(std::move(parts.head));
        meshes.leg = std::make_shared<const rr::MeshData>(std::move(parts.leg));
        meshes.arm = std::make_shared<const rr::MeshData>(std::move(parts.arm));
    }
    return meshes;
}

// Expects a skin already checked by SafeId. Man leaves the switch and is handled after it, which
// also gives the function a return on every path.
std::vector<std::uint8_t> IconPixels(SkinKind kind, int skin) {
    switch (kind) {
    case SkinKind::Car:
        // The medium length shows a style best: room for its extras, and
        // not so long that the tile shrinks it.
        return IconPainter::Model(CarStyles::Build(skin, LevelBuilder::CarSize(CarLength::Medium).z, 0),
                                  CarStyles::Paint(skin, 0));
    case SkinKind::Trail:
        return IconPainter::Trail(TrailStyles::Settings(skin));
    case SkinKind::Envi:
        return EnvironmentIcon::Pixels(skin, IconPainter::kSize);
    case SkinKind::Man:
        break;
    }
    const PedestrianModels::PedestrianLook& look = PedestrianStyles::Look(skin);
    return IconPainter::Model(PedestrianModels::BuildPedestrian(look), look.body);
}

} // namespace

// The switch has no default, so a compiler can warn when a new kind is added without a count. The
// 0 after it serves values outside the enum.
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

// Replaces an id outside the catalogue by 0 and logs it, so -1 or an id equal to Count both become
// skin 0. The id is not wrapped: a stale saved number should not silently select some other skin.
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
    // Variants wrap without a warning, so a caller can pass a running number. The second remainder
    // brings negative values into range: -1 becomes the last variant.
    variant = (variant % kCarVariants + kCarVariants) % kCarVariants;
    rr::TemplateNode root("Car " + std::to_string(skin) + " " + std::string(CarLengthName(length)) + " " +
                          std::to_string(variant));
    // The renderer and the pad hang under Body and not on the root, so the body can shake or turn
    // while the root keeps the car's place.
    rr::TemplateNode& body = root.AddChild("Body");
    AddRenderer(body, CarMesh(skin, length, variant), true, CarShadowMesh(skin, length));
    AddContactShadow(body, length);
    return rr::Template(std::move(root));
}

// The tree is Body, Anim, then Torso and the two legs side by side; head and arms hang under
// Torso. A lean of the torso therefore carries head and arms along and leaves the legs alone.
rr::Template SkinCatalogue::ManModel(int skin) {
    skin = SafeId(SkinKind::Man, skin);
    const ManMeshes& meshes = ManParts(skin);
    rr::TemplateNode root("Man " + std::to_string(skin));
    rr::TemplateNode& body = root.AddChild("Body");
    rr::TemplateNode& anim = body.AddChild("Anim");
    // Grown up, the walker fills its collision volume: from the lot's high
    // camera a smaller one reads as a dot beside the cars.
    constexpr float kGrownUp = 1.35f;
    // Scaling Anim sizes the limbs and their offsets together. The kid's 0.78 gives 1.35 * 0.78 =
    // 1.053, the other styles stay at 1.35.
    anim.localScale = glm::vec3(kGrownUp * PedestrianStyles::Scale(skin));
    // It stands until its walker sets it walking.
    auto& animator = anim.AddComponent<ClipAnimator>();
    animator.clips = ModelClips::Pedestrian();
    animator.restState = ModelClips::kIdle;
    animator.blendSeconds = 0.15f;
    rr::TemplateNode& torso = anim.AddChild("Torso");
    // One shadow mesh for every skin, built on the first call and kept for the rest of the run.
    static const Mesh shadow =
        std::make_shared<const rr::MeshData>(PedestrianModels::BuildPedestrianShadow());
    AddRenderer(torso, meshes.torso, true, shadow);
    rr::TemplateNode& head = torso.AddChild("Head");
    head.localPosition = PedestrianModels::kNeck;
    AddRenderer(head, meshes.head, false);
    // The limbs are small and move: the torso's post shadows the whole walker.
    for (const auto& [side, x] : {std::pair{'L', -1.0f}, std::pair{'R', 1.0f}}) {
        // Flips x for the left side and leaves y and z, so the joint offsets are written once, for
        // the right. Only the position is mirrored; the mesh itself is used unchanged.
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
    // The class is checked separately from the skin, so a bad one falls back to class 0 and keeps
    // the chosen skin.
    if (lotClass < 0 || lotClass >= kLotClasses) {
        rr::Log::Warning("SkinCatalogue: lot-size class " + std::to_string(lotClass) +
                         " does not exist; using 0");
        lotClass = 0;
    }
    return EnvironmentBuilder::Build(lotClass, skin);
}

rr::Template SkinCatalogue::Trail(int skin) {
    skin = SafeId(SkinKind::Trail, skin);
    rr::ParticleSettings settings = TrailStyles::Settings(skin);
    // Set on a local copy before it is moved into the component, so the trail stays off until
    // something starts it.
    settings.playOnAwake = false;
    rr::TemplateNode root("Trail " + std::to_string(skin));
    root.AddComponent<rr::ParticleSystem>(std::move(settings));
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::Coin() {
    rr::ParticleSettings coins = ParticlePresets::CoinBurst();
    // Both systems have play-on-awake switched off, the burst on the root and the glints on its
    // child, so a new copy of the template shows nothing by itself.
    coins.playOnAwake = false;
    rr::ParticleSettings glints = ParticlePresets::CoinGlints();
    glints.playOnAwake = false;
    rr::TemplateNode root("ParticleCoin");
    root.localPosition = {0.0f, 0.8f, 0.0f};
    root.AddComponent<rr::ParticleSystem>(std::move(coins));
    root.AddChild("Glints").AddComponent<rr::ParticleSystem>(std::move(glints));
    return rr::Template(std::move(root));
}

// The preset goes in unchanged, so whether the puff starts by itself is decided in
// ParticlePresets, as it is for both systems of Crash.
rr::Template SkinCatalogue::Bump() {
    rr::TemplateNode root("ParticleBump");
    root.AddComponent<rr::ParticleSystem>(ParticlePresets::BumpPuff());
    return rr::Template(std::move(root));
}

rr::Template SkinCatalogue::Crash() {
    rr::TemplateNode root("ParticleCrash");
    root.AddComponent<rr::ParticleSystem>(ParticlePresets::CrashDust());
    root.AddChild("Stars").AddComponent<rr::ParticleSystem>(ParticlePresets::CrashStars());
    root.AddComponent<rr::ParticleOneShot>();
    return rr::Template(std::move(root));
}

// Draws and registers an icon on the first request and returns the stored texture id afterwards.
// SafeId comes before the lookup so that unknown ids share the entry of skin 0 and add none of
// their own.
std::uint32_t SkinCatalogue::Icon(SkinKind kind, int skin) {
    skin = SafeId(kind, skin);
    static std::map<std::pair<int, int>, std::uint32_t> registered;
    std::uint32_t& id = registered[{static_cast<int>(kind), skin}];
    // A new map entry starts at 0, which marks an icon not registered yet; the reference lets the
    // new id be stored without a second lookup.
    if (id == 0) {
        id = rr::TextureRegistry::Register(IconPainter::kSize, IconPainter::kSize, 4, IconPixels(kind, skin));
    }
    return id;
}
