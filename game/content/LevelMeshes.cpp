/*
 * Builds the obstacle and exit-barrier meshes from simple coloured shapes and keeps each one for
 * later calls. Parts are centred on their pose, so a part that stands on the ground is lifted by
 * half its height. Post and arm are separate meshes, so the pole can turn about its own origin,
 * and both take their reach from RingGeometry::kLaneWidth.
 */
#include "game/content/LevelMeshes.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/RingGeometry.h"

#include <map>
#include <string>
#include <utility>

namespace LevelMeshes {
namespace {

constexpr glm::vec4 kPostYellow{0.98f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 kBandBlack{0.16f, 0.17f, 0.2f, 1.0f};
constexpr glm::vec4 kPoleRed{0.92f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{0.97f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 kGlass{0.55f, 0.8f, 0.95f, 1.0f};

// The pole's pivot height above the post's foot, as the level places the arm.
constexpr float kPivotY = 0.9f;

// `at` is the middle of the booth's floor. The body fills heights 0 to 0.72 and the roof starts
// right there, at 0.77 - 0.05. The glass is 0.02 wider than the body, so it stands out 0.01 on
// each side and isn't hidden in the wall.
void AddBooth(rr::ModelBuilder& model, glm::vec3 at) {
    model.Add(rr::MeshLibrary::BevelledBox({0.62f, 0.72f, 0.56f}, 0.04f, 2, kWhite),
              rr::PartPose{at + glm::vec3{0.0f, 0.36f, 0.0f}});
    model.Add(rr::MeshLibrary::Box({0.64f, 0.2f, 0.58f}, kGlass),
              rr::PartPose{at + glm::vec3{0.0f, 0.5f, 0.0f}});
    model.Add(rr::MeshLibrary::BevelledBox({0.78f, 0.1f, 0.7f}, 0.04f, 2, kPoleRed),
              rr::PartPose{at + glm::vec3{0.0f, 0.77f, 0.0f}});
}

} // namespace

Mesh Obstacle(std::string_view kind) {
    // Filled on first use of each kind, and callers share the stored mesh. std::less<> lets find
    // take the string_view without making a string.
    static std::map<std::string, Mesh, std::less<>> cache;
    auto found = cache.find(kind);
    if (found != cache.end()) {
        return found->second;
    }
    rr::ModelBuilder model;
    if (kind == "barrel") {
        model.Add(rr::MeshLibrary::Cylinder(0.33f, 0.8f, 16, true, {0.20f, 0.45f, 0.85f, 1.0f}),
                  rr::PartPose{{0.0f, 0.4f, 0.0f}});
        // A radius 0.01 larger than the barrel's keeps the band visible.
        model.Add(rr::MeshLibrary::Cylinder(0.34f, 0.08f, 16, true, {0.95f, 0.95f, 0.95f, 1.0f}),
                  rr::PartPose{{0.0f, 0.55f, 0.0f}});
    } else if (kind == "block") {
        model.Add(rr::MeshLibrary::BevelledBox({0.76f, 0.6f, 0.76f}, 0.08f, 3, {0.80f, 0.78f, 0.74f, 1.0f}),
                  rr::PartPose{{0.0f, 0.3f, 0.0f}});
        // Wider than the block along x only, so the stripe shows on the two x faces.
        model.Add(rr::MeshLibrary::Box({0.78f, 0.1f, 0.2f}, {0.95f, 0.35f, 0.25f, 1.0f}),
                  rr::PartPose{{0.0f, 0.45f, 0.0f}});
    } else {
        // Also the fallback for unknown kinds, each stored under its own name.
        model.Add(rr::MeshLibrary::Box({0.7f, 0.06f, 0.7f}, {0.95f, 0.45f, 0.15f, 1.0f}),
                  rr::PartPose{{0.0f, 0.03f, 0.0f}});
        // Sits on the slab, whose top is at 0.06: 0.06 + 0.8 / 2 = 0.46.
        model.Add(rr::MeshLibrary::Cone(0.28f, 0.8f, 16, true, {0.98f, 0.50f, 0.15f, 1.0f}),
                  rr::PartPose{{0.0f, 0.46f, 0.0f}});
        // At height 0.4 the cone's radius is 0.28 * (0.86 - 0.4) / 0.8 = 0.161, so a band of 0.19
        // lies outside it.
        model.Add(rr::MeshLibrary::Cylinder(0.19f, 0.1f, 16, false, {0.97f, 0.97f, 0.97f, 1.0f}),
                  rr::PartPose{{0.0f, 0.4f, 0.0f}});
    }
    Mesh mesh = std::make_shared<const rr::MeshData>(model.Build());
    cache.emplace(std::string(kind), mesh);
    return mesh;
}

Mesh BarrierPost() {
    static const Mesh mesh = [] {
        rr::ModelBuilder model;
        model.Add(rr::MeshLibrary::BevelledBox({0.22f, kPivotY, 0.22f}, 0.04f, 2, kPostYellow),
                  rr::PartPose{{0.0f, kPivotY * 0.5f, 0.0f}});
        for (const float y : {0.25f, 0.55f}) {
            model.Add(rr::MeshLibrary::Box({0.23f, 0.1f, 0.23f}, kBandBlack), rr::PartPose{{0.0f, y, 0.0f}});
        }
        model.Add(rr::MeshLibrary::BevelledBox({0.3f, 0.24f, 0.3f}, 0.05f, 2, kBandBlack),
                  rr::PartPose{{0.0f, kPivotY, 0.0f}});
        AddBooth(model, {0.05f, 0.0f, 0.78f});
        // The rest the lowered pole lies on, at the lane's far side.
        const float rest = -(RingGeometry::kLaneWidth + 0.3f);
        // The support ends at 0.84 and its pad reaches 0.865. A pole 0.08 thick at pivot height
        // 0.9 has its underside at 0.86, so it meets the pad.
        model.Add(rr::MeshLibrary::Box({0.08f, kPivotY - 0.06f, 0.08f}, kPostYellow),
                  rr::PartPose{{0.0f, (kPivotY - 0.06f) * 0.5f, rest}});
        model.Add(rr::MeshLibrary::Box({0.2f, 0.05f, 0.08f}, kBandBlack),
                  rr::PartPose{{0.0f, kPivotY - 0.06f, rest}});
        return std::make_shared<const rr::MeshData>(model.Build());
    }();
    return mesh;
}

Mesh BarrierArm() {
    static const Mesh mesh = [] {
        rr::ModelBuilder model;
        // The rest is kLaneWidth + 0.3 from the post, so the pole is 0.1 longer than that
        // distance. Change both together.
        const float length = RingGeometry::kLaneWidth + 0.4f;
        constexpr int kStripes = 6;
        // Stripe i is centred at (i + 0.5) sixths of the length, so the stripes join without gaps
        // from the pivot at z = 0 to the tip. The first is red and the last white.
        for (int i = 0; i < kStripes; ++i) {
            model.Add(rr::MeshLibrary::Box({0.08f, 0.08f, length / kStripes}, i % 2 == 0 ? kPoleRed : kWhite),
                      rr::PartPose{{0.0f, 0.0f, (static_cast<float>(i) + 0.5f) * length / kStripes}});
        }
        // Behind the pivot, so the pole reads as a lever.
        model.Add(rr::MeshLibrary::BevelledBox({0.16f, 0.16f, 0.24f}, 0.04f, 2, kBandBlack),
                  rr::PartPose{{0.0f, 0.0f, -0.16f}});
        return std::make_shared<const rr::MeshData>(model.Build());
    }();
    return mesh;
}

} // namespace LevelMeshes
