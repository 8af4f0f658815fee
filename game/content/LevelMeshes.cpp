#include "game/content/LevelMeshes.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/RingGeometry.h"

#include <map>
#include <string>
#include <utility>

namespace LevelMeshes {
namespace {

constexpr glm::vec4 kAsphalt{0.36f, 0.38f, 0.42f, 1.0f};
constexpr glm::vec4 kLotPaint{0.46f, 0.48f, 0.53f, 1.0f};
constexpr glm::vec4 kLine{0.95f, 0.95f, 0.92f, 1.0f};
constexpr glm::vec4 kCurb{0.85f, 0.84f, 0.80f, 1.0f};
constexpr glm::vec4 kGrass{0.55f, 0.78f, 0.45f, 1.0f};
constexpr glm::vec4 kDash{0.98f, 0.85f, 0.30f, 1.0f};

Mesh Cached(std::map<std::pair<int, int>, Mesh>& cache, int columns, int rows,
            rr::MeshData (*make)(int, int)) {
    auto found = cache.find({columns, rows});
    if (found != cache.end()) {
        return found->second;
    }
    Mesh mesh = std::make_shared<const rr::MeshData>(make(columns, rows));
    cache.emplace(std::make_pair(columns, rows), mesh);
    return mesh;
}

rr::MeshData MakeLot(int columns, int rows) {
    const float w = static_cast<float>(columns);
    const float d = static_cast<float>(rows);
    rr::ModelBuilder model;
    model.Add(rr::MeshLibrary::Box({w, 0.04f, d}, kLotPaint), rr::PartPose{{0.0f, 0.0f, 0.0f}});
    // Cell lines one unit apart, thin enough to read as paint.
    const rr::MeshData lineX = rr::MeshLibrary::Box({w, 0.01f, 0.04f}, kLine);
    const rr::MeshData lineZ = rr::MeshLibrary::Box({0.04f, 0.01f, d}, kLine);
    for (int row = 0; row <= rows; ++row) {
        model.Add(lineX, rr::PartPose{{0.0f, 0.025f, static_cast<float>(row) - d * 0.5f}});
    }
    for (int column = 0; column <= columns; ++column) {
        model.Add(lineZ, rr::PartPose{{static_cast<float>(column) - w * 0.5f, 0.025f, 0.0f}});
    }
    return model.Build();
}

rr::MeshData MakeRoad(int columns, int rows) {
    const RingGeometry ring = RingGeometry::ForLot(columns, rows);
    const float hw = ring.halfWidth;
    const float hd = ring.halfDepth;
    const float outer = RingGeometry::kTurnRadius + RingGeometry::kLaneWidth * 0.5f + 0.2f;
    rr::ModelBuilder model;
    // Four sides that meet in full corner squares.
    model.Add(rr::MeshLibrary::Box({2.0f * (hw + outer), 0.02f, outer}, kAsphalt),
              rr::PartPose{{0.0f, -0.01f, hd + outer * 0.5f}});
    model.Add(rr::MeshLibrary::Box({2.0f * (hw + outer), 0.02f, outer}, kAsphalt),
              rr::PartPose{{0.0f, -0.01f, -hd - outer * 0.5f}});
    model.Add(rr::MeshLibrary::Box({outer, 0.02f, 2.0f * hd}, kAsphalt),
              rr::PartPose{{hw + outer * 0.5f, -0.01f, 0.0f}});
    model.Add(rr::MeshLibrary::Box({outer, 0.02f, 2.0f * hd}, kAsphalt),
              rr::PartPose{{-hw - outer * 0.5f, -0.01f, 0.0f}});
    // The exit road carries lane 3 on past the corner.
    const float exitLength = RingGeometry::kExitLength - outer;
    model.Add(rr::MeshLibrary::Box({exitLength, 0.02f, RingGeometry::kLaneWidth + 0.3f}, kAsphalt),
              rr::PartPose{{-hw - outer - exitLength * 0.5f, -0.01f, ring.LaneLine(3)}});
    // A low curb ring round the lot edge.
    const rr::MeshData curbX = rr::MeshLibrary::Box({2.0f * hw + 0.2f, 0.06f, 0.1f}, kCurb);
    const rr::MeshData curbZ = rr::MeshLibrary::Box({0.1f, 0.06f, 2.0f * hd}, kCurb);
    model.Add(curbX, rr::PartPose{{0.0f, 0.0f, hd + 0.05f}});
    model.Add(curbX, rr::PartPose{{0.0f, 0.0f, -hd - 0.05f}});
    model.Add(curbZ, rr::PartPose{{hw + 0.05f, 0.0f, 0.0f}});
    model.Add(curbZ, rr::PartPose{{-hw - 0.05f, 0.0f, 0.0f}});
    // Dashes on the lane lines, pointing the driving direction.
    const rr::MeshData dashX = rr::MeshLibrary::Box({0.4f, 0.01f, 0.06f}, kDash);
    const rr::MeshData dashZ = rr::MeshLibrary::Box({0.06f, 0.01f, 0.4f}, kDash);
    for (float x = -hw; x <= hw; x += 1.0f) {
        model.Add(dashX, rr::PartPose{{x, 0.005f, ring.LaneLine(1)}});
        model.Add(dashX, rr::PartPose{{x, 0.005f, ring.LaneLine(3)}});
    }
    for (float z = -hd; z <= hd; z += 1.0f) {
        model.Add(dashZ, rr::PartPose{{ring.LaneLine(0), 0.005f, z}});
        model.Add(dashZ, rr::PartPose{{ring.LaneLine(2), 0.005f, z}});
    }
    return model.Build();
}

rr::MeshData MakeGround(int columns, int rows) {
    const float size =
        2.0f * (static_cast<float>(std::max(columns, rows)) + RingGeometry::kExitLength + 8.0f);
    return rr::MeshLibrary::Box({size, 0.02f, size}, kGrass);
}

} // namespace

Mesh Lot(int columns, int rows) {
    static std::map<std::pair<int, int>, Mesh> cache;
    return Cached(cache, columns, rows, &MakeLot);
}

Mesh Road(int columns, int rows) {
    static std::map<std::pair<int, int>, Mesh> cache;
    return Cached(cache, columns, rows, &MakeRoad);
}

Mesh Ground(int columns, int rows) {
    static std::map<std::pair<int, int>, Mesh> cache;
    return Cached(cache, columns, rows, &MakeGround);
}

Mesh Obstacle(std::string_view kind) {
    static std::map<std::string, Mesh, std::less<>> cache;
    auto found = cache.find(kind);
    if (found != cache.end()) {
        return found->second;
    }
    rr::ModelBuilder model;
    if (kind == "barrel") {
        model.Add(rr::MeshLibrary::Cylinder(0.33f, 0.8f, 16, true, {0.20f, 0.45f, 0.85f, 1.0f}),
                  rr::PartPose{{0.0f, 0.4f, 0.0f}});
        model.Add(rr::MeshLibrary::Cylinder(0.34f, 0.08f, 16, true, {0.95f, 0.95f, 0.95f, 1.0f}),
                  rr::PartPose{{0.0f, 0.55f, 0.0f}});
    } else if (kind == "block") {
        model.Add(rr::MeshLibrary::BevelledBox({0.76f, 0.6f, 0.76f}, 0.08f, 3, {0.80f, 0.78f, 0.74f, 1.0f}),
                  rr::PartPose{{0.0f, 0.3f, 0.0f}});
        model.Add(rr::MeshLibrary::Box({0.78f, 0.1f, 0.2f}, {0.95f, 0.35f, 0.25f, 1.0f}),
                  rr::PartPose{{0.0f, 0.45f, 0.0f}});
    } else {
        model.Add(rr::MeshLibrary::Box({0.7f, 0.06f, 0.7f}, {0.95f, 0.45f, 0.15f, 1.0f}),
                  rr::PartPose{{0.0f, 0.03f, 0.0f}});
        model.Add(rr::MeshLibrary::Cone(0.28f, 0.8f, 16, true, {0.98f, 0.50f, 0.15f, 1.0f}),
                  rr::PartPose{{0.0f, 0.46f, 0.0f}});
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
        model.Add(rr::MeshLibrary::BevelledBox({0.35f, 1.0f, 0.35f}, 0.05f, 2, {0.95f, 0.80f, 0.20f, 1.0f}),
                  rr::PartPose{{0.0f, 0.5f, 0.0f}});
        return std::make_shared<const rr::MeshData>(model.Build());
    }();
    return mesh;
}

Mesh BarrierArm() {
    static const Mesh mesh = [] {
        rr::ModelBuilder model;
        const float length = RingGeometry::kLaneWidth + 0.4f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 colour = i % 2 == 0 ? glm::vec4{0.92f, 0.20f, 0.20f, 1.0f} : glm::vec4{1.0f};
            model.Add(rr::MeshLibrary::Box({0.08f, 0.08f, length / 4.0f}, colour),
                      rr::PartPose{{0.0f, 0.0f, (static_cast<float>(i) + 0.5f) * length / 4.0f}});
        }
        return std::make_shared<const rr::MeshData>(model.Build());
    }();
    return mesh;
}

} // namespace LevelMeshes
