#include "game/content/EnvironmentBuilder.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/EnvironmentProps.h"
#include "game/content/EnvironmentTheme.h"
#include "game/content/RingGeometry.h"
#include "game/core/LotSize.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Mesh = std::shared_ptr<const rr::MeshData>;
using rr::MeshLibrary::Box;
using rr::MeshLibrary::Plane;

glm::vec4 C(int hex) {
    return EnvironmentTheme::Colour(hex);
}

glm::vec4 Mix(int a, int b, float t) {
    return glm::mix(C(a), C(b), t);
}

// Heights of the flat layers: each paints over the one below without fighting it.
constexpr float kGroundY = -0.02f;
constexpr float kRoadY = 0.0f;
constexpr float kRoadPaintY = 0.004f;
constexpr float kLotY = 0.02f;
constexpr float kLotPaintY = 0.026f;
constexpr float kKerbHeight = 0.1f;
constexpr float kKerbWidth = 0.14f;
constexpr float kLineWidth = 0.06f;
constexpr float kExitHalfWidth = 0.8f;

// The ring round a lot, with the few measures every layer shares.
struct Layout {
    RingGeometry ring;
    float hw = 0.0f;      // lot edge |x|
    float hd = 0.0f;      // lot edge |z|
    float outer = 0.0f;   // asphalt beyond the lot edge
    float exitZ = 0.0f;   // centre line of the exit road
    float exitEnd = 0.0f; // x where the drawn exit road ends
    // The biggest lot's camera stands so far off that a tree is a dozen
    // pixels across on a 540-wide screen: its props get fewer facets.
    bool distant = false;

    explicit Layout(int lotClass)
        : ring(RingGeometry::ForLot(kLotSizes[lotClass].columns, kLotSizes[lotClass].rows)) {
        hw = ring.halfWidth;
        hd = ring.halfDepth;
        outer = RingGeometry::kTurnRadius + RingGeometry::kLaneWidth * 0.5f + 0.2f;
        exitZ = ring.LaneLine(3);
        exitEnd = -hw - RingGeometry::kExitLength;
        distant = lotClass == static_cast<int>(kLotSizes.size()) - 1;
    }
    // Beyond the outer kerb: where the ground and the scenery begin.
    float Verge() const { return outer + kKerbWidth; }
    // The exit road and the barrier's booth keep their ground clear.
    bool InExitCorridor(glm::vec3 at, float margin) const {
        return at.x < -hw - outer + margin && at.z > exitZ - kExitHalfWidth - margin &&
               at.z < exitZ + kExitHalfWidth + 1.6f + margin;
    }
};

// A flat strip from a to b (on y) of the given width, lying on the ground.
void Strip(rr::ModelBuilder& model, glm::vec2 a, glm::vec2 b, float width, float y, glm::vec4 colour) {
    const glm::vec2 middle = (a + b) * 0.5f;
    const glm::vec2 span = glm::abs(b - a);
    const glm::vec2 size = span.x > span.y ? glm::vec2{span.x, width} : glm::vec2{width, span.y};
    model.Add(Plane(size, 1, 1, colour), rr::PartPose{{middle.x, y, middle.y}});
}

rr::MeshData GroundMesh(const Layout& layout, const EnvironmentTheme& theme) {
    // The camera looks up the lot towards +z, so the far side shows a long way.
    const float size = 2.0f * (std::max(layout.hw, layout.hd) + 40.0f);
    rr::ModelBuilder model;
    model.Add(Plane({size, size}, 1, 1, C(theme.ground)), rr::PartPose{{0.0f, kGroundY, 0.0f}});
    return model.Build();
}

rr::MeshData LotMesh(const Layout& layout, const EnvironmentTheme& theme) {
    const float w = 2.0f * layout.hw;
    const float d = 2.0f * layout.hd;
    rr::ModelBuilder model;
    model.Add(Plane({w, d}, 1, 1, C(theme.lotPaint)), rr::PartPose{{0.0f, kLotY, 0.0f}});
    // Bay lines one cell apart, softened towards the surface so the cars on
    // them stay the strongest shapes; the lot's border in full paint.
    const glm::vec4 bay = Mix(theme.line, theme.lotPaint, 0.45f);
    for (int row = 1; row < static_cast<int>(d); ++row) {
        const float z = static_cast<float>(row) - layout.hd;
        Strip(model, {-layout.hw, z}, {layout.hw, z}, 0.04f, kLotPaintY, bay);
    }
    for (int column = 1; column < static_cast<int>(w); ++column) {
        const float x = static_cast<float>(column) - layout.hw;
        Strip(model, {x, -layout.hd}, {x, layout.hd}, 0.04f, kLotPaintY, bay);
    }
    const glm::vec4 border = C(theme.line);
    const float e = 0.05f;
    Strip(model, {-layout.hw, layout.hd - e}, {layout.hw, layout.hd - e}, 0.1f, kLotPaintY + 0.001f, border);
    Strip(model, {-layout.hw, -layout.hd + e}, {layout.hw, -layout.hd + e}, 0.1f, kLotPaintY + 0.001f,
          border);
    Strip(model, {-layout.hw + e, -layout.hd}, {-layout.hw + e, layout.hd}, 0.1f, kLotPaintY + 0.001f,
          border);
    Strip(model, {layout.hw - e, -layout.hd}, {layout.hw - e, layout.hd}, 0.1f, kLotPaintY + 0.001f, border);
    return model.Build();
}

// An arrow painted on the road, pointing along yaw (0 = +z, 90 = +x).
void Arrow(rr::ModelBuilder& model, glm::vec2 at, float yaw, glm::vec4 colour) {
    static const std::array<glm::vec2, 7> kOutline{{{0.0f, 0.34f},
                                                    {0.26f, 0.06f},
                                                    {0.09f, 0.06f},
                                                    {0.09f, -0.3f},
                                                    {-0.09f, -0.3f},
                                                    {-0.09f, 0.06f},
                                                    {-0.26f, 0.06f}}};
    static const rr::MeshData kArrow = rr::MeshLibrary::Extrude(kOutline, 0.008f);
    model.Add(kArrow, rr::PartPose{{at.x, kRoadPaintY + 0.002f, at.y}, {0.0f, yaw, 0.0f}}, colour);
}

// Arrows along one straight run of the lane, clear of the corners' turns.
void ArrowsAlong(rr::ModelBuilder& model, glm::vec2 from, glm::vec2 to, float yaw, glm::vec4 colour) {
    const float length = glm::length(to - from);
    const int count = std::max(1, static_cast<int>(length / 3.2f));
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        Arrow(model, glm::mix(from, to, t), yaw, colour);
    }
}

// A kerb of alternating blocks from a to b, along x or along z.
void Kerb(rr::ModelBuilder& model, glm::vec2 a, glm::vec2 b, const EnvironmentTheme& theme) {
    const float length = glm::length(b - a);
    const int blocks = std::max(1, static_cast<int>(length / 0.9f + 0.5f));
    const glm::vec2 step = (b - a) / static_cast<float>(blocks);
    const bool alongX = std::abs(step.x) > std::abs(step.y);
    const float blockLength = glm::length(step);
    const rr::MeshData main = Box(alongX ? glm::vec3{blockLength, kKerbHeight, kKerbWidth}
                                         : glm::vec3{kKerbWidth, kKerbHeight, blockLength},
                                  C(theme.kerb));
    const rr::MeshData band = Box(alongX ? glm::vec3{blockLength, kKerbHeight, kKerbWidth}
                                         : glm::vec3{kKerbWidth, kKerbHeight, blockLength},
                                  C(theme.kerbBand));
    for (int i = 0; i < blocks; ++i) {
        const glm::vec2 at = a + step * (static_cast<float>(i) + 0.5f);
        model.Add(i % 2 == 0 ? main : band, rr::PartPose{{at.x, kKerbHeight * 0.5f - 0.02f, at.y}});
    }
}

rr::MeshData RoadMesh(const Layout& l, const EnvironmentTheme& theme) {
    const float hw = l.hw;
    const float hd = l.hd;
    const float o = l.outer;
    rr::ModelBuilder model;
    const glm::vec4 asphalt = C(theme.asphalt);
    // Four sides meeting in full corner squares, and the exit road.
    Strip(model, {-hw - o, hd + o * 0.5f}, {hw + o, hd + o * 0.5f}, o, kRoadY, asphalt);
    Strip(model, {-hw - o, -hd - o * 0.5f}, {hw + o, -hd - o * 0.5f}, o, kRoadY, asphalt);
    Strip(model, {-hw - o * 0.5f, -hd}, {-hw - o * 0.5f, hd}, o, kRoadY, asphalt);
    Strip(model, {hw + o * 0.5f, -hd}, {hw + o * 0.5f, hd}, o, kRoadY, asphalt);
    Strip(model, {l.exitEnd, l.exitZ}, {-hw - o, l.exitZ}, 2.0f * kExitHalfWidth, kRoadY, asphalt);

    // Edge lines along the outer side, open where the exit road leaves.
    const glm::vec4 line = C(theme.line);
    const float in = o - 0.14f;
    const float exitTop = l.exitZ + kExitHalfWidth - 0.14f;
    Strip(model, {-hw - in, hd + in}, {hw + in, hd + in}, kLineWidth, kRoadPaintY, line);
    Strip(model, {hw + in, -hd - in}, {hw + in, hd + in}, kLineWidth, kRoadPaintY, line);
    Strip(model, {l.exitEnd, -hd - in}, {hw + in, -hd - in}, kLineWidth, kRoadPaintY, line);
    Strip(model, {-hw - in, exitTop}, {-hw - in, hd + in}, kLineWidth, kRoadPaintY, line);
    Strip(model, {l.exitEnd, exitTop}, {-hw - in, exitTop}, kLineWidth, kRoadPaintY, line);

    // Arrows on the lane's centre line, the way the cars drive round.
    const glm::vec4 arrow = C(theme.arrow);
    const float lane = RingGeometry::kTurnRadius;
    const float clear = lane + 1.2f;
    ArrowsAlong(model, {-hw - lane, -hd + clear - lane}, {-hw - lane, hd - clear + lane}, 0.0f, arrow);
    ArrowsAlong(model, {-hw + clear - lane, hd + lane}, {hw - clear + lane, hd + lane}, 90.0f, arrow);
    ArrowsAlong(model, {hw + lane, hd - clear + lane}, {hw + lane, -hd + clear - lane}, 180.0f, arrow);
    ArrowsAlong(model, {hw - clear + lane, -hd - lane}, {-hw + clear - lane, -hd - lane}, 270.0f, arrow);
    Arrow(model, {-hw - RingGeometry::kBarrierGap - 1.6f, l.exitZ}, 270.0f, arrow);

    // The lot's own low kerb, and the raised outer kerb round the road.
    const glm::vec4 lotKerb = C(theme.kerb);
    for (const glm::vec2 side : {glm::vec2{0.0f, 1.0f}, glm::vec2{0.0f, -1.0f}}) {
        model.Add(Box({2.0f * hw + 0.16f, 0.05f, 0.08f}, lotKerb),
                  rr::PartPose{{0.0f, 0.01f, side.y * (hd + 0.04f)}});
    }
    for (const glm::vec2 side : {glm::vec2{1.0f, 0.0f}, glm::vec2{-1.0f, 0.0f}}) {
        model.Add(Box({0.08f, 0.05f, 2.0f * hd}, lotKerb),
                  rr::PartPose{{side.x * (hw + 0.04f), 0.01f, 0.0f}});
    }
    const float k = o + kKerbWidth * 0.5f;
    const float exitKerbZ = l.exitZ + kExitHalfWidth + kKerbWidth * 0.5f;
    Kerb(model, {-hw - k, hd + k}, {hw + k, hd + k}, theme);
    Kerb(model, {hw + k, hd + k}, {hw + k, -hd - k}, theme);
    Kerb(model, {hw + k, -hd - k}, {l.exitEnd, -hd - k}, theme);
    Kerb(model, {-hw - k, exitKerbZ}, {-hw - k, hd + k}, theme);
    Kerb(model, {-hw - o, exitKerbZ}, {l.exitEnd, exitKerbZ}, theme);
    return model.Build();
}

unsigned Hash(int a, int b, unsigned seed) {
    unsigned h = seed * 0x9E3779B9u;
    h ^= static_cast<unsigned>(a) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<unsigned>(b) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

float Unit(unsigned h) {
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// The painted shadow under a prop: a disc a shade darker than the ground.
void ContactShadow(rr::ModelBuilder& model, const EnvironmentTheme& theme, glm::vec3 at, float radius,
                   bool distant) {
    const glm::vec4 shade = C(theme.ground) * glm::vec4{0.72f, 0.74f, 0.8f, 1.0f};
    model.Add(EnvironmentProps::Disc(distant),
              rr::PartPose{{at.x, kGroundY + 0.004f, at.z}, {}, {radius, 1.0f, radius}}, shade);
}

// The merged props without the faces turned to the ground: the camera is
// always above them, and a quarter of their triangles go.
rr::MeshData Undersides(const rr::MeshData& props) {
    return rr::ModelBuilder::Placed(props, {}, {{0.0f, -1.0f, 0.0f}});
}

struct SceneryMeshes {
    rr::MeshData lit;
    rr::MeshData glow;
};

// A low fence just beyond the kerb-side row: posts and two rails a side.
void Fence(rr::ModelBuilder& model, glm::vec2 a, glm::vec2 b, const EnvironmentTheme& theme) {
    const glm::vec4 wood = Mix(theme.accent, 0xFFFFFF, 0.35f);
    const glm::vec2 span = b - a;
    const float length = glm::length(span);
    const bool alongX = std::abs(span.x) > std::abs(span.y);
    for (const float y : {0.16f, 0.3f}) {
        const glm::vec3 size = alongX ? glm::vec3{length, 0.05f, 0.04f} : glm::vec3{0.04f, 0.05f, length};
        const glm::vec2 middle = (a + b) * 0.5f;
        model.Add(Box(size, wood), rr::PartPose{{middle.x, y, middle.y}});
    }
    const int posts = std::max(1, static_cast<int>(length / 0.9f));
    const rr::MeshData post = Box({0.07f, 0.38f, 0.07f}, wood);
    for (int i = 0; i <= posts; ++i) {
        const glm::vec2 at = a + span * (static_cast<float>(i) / static_cast<float>(posts));
        model.Add(post, rr::PartPose{{at.x, 0.19f, at.y}});
    }
}

SceneryMeshes BuildScenery(const Layout& l, int lotClass, int skin) {
    const EnvironmentTheme& theme = EnvironmentTheme::Of(skin);
    rr::ModelBuilder lit;
    rr::ModelBuilder glow;
    const EnvironmentProps::Builders out{lit, glow};
    const float verge = l.Verge();
    const unsigned seed = static_cast<unsigned>(lotClass * 31 + skin + 1);

    // The kerb-side row of small props, one every two cells or so.
    const float rowOut = verge + 0.35f;
    auto smallRow = [&](glm::vec2 a, glm::vec2 b, float yaw) {
        const int count = std::max(1, static_cast<int>(glm::length(b - a) / 2.2f));
        for (int i = 0; i < count; ++i) {
            const glm::vec2 p = glm::mix(a, b, (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
            const glm::vec3 at{p.x, 0.0f, p.y};
            if (l.InExitCorridor(at, 0.4f)) {
                continue;
            }
            const unsigned salt = Hash(i, static_cast<int>(yaw), seed);
            EnvironmentProps::Add(theme.props[2], theme, {at, yaw, 0.9f, salt, l.distant}, out);
            ContactShadow(lit, theme, at, 0.25f, l.distant);
        }
    };
    const float hx = l.hw + rowOut;
    const float hz = l.hd + rowOut;
    smallRow({-hx, hz}, {hx, hz}, 180.0f);
    smallRow({hx, hz}, {hx, -hz}, 270.0f);
    smallRow({hx, -hz}, {-hx, -hz}, 0.0f);
    smallRow({-hx, -hz}, {-hx, hz}, 90.0f);

    if (theme.fence) {
        const float f = verge + 0.75f;
        const float fx = l.hw + f;
        const float fz = l.hd + f;
        const float exitClear = l.exitZ + kExitHalfWidth + 1.9f;
        Fence(lit, {-fx, fz}, {fx, fz}, theme);
        Fence(lit, {fx, fz}, {fx, -fz}, theme);
        Fence(lit, {fx, -fz}, {-l.hw - l.outer, -fz}, theme);
        Fence(lit, {-fx, exitClear}, {-fx, fz}, theme);
    }

    // Larger props on a shaken grid filling the ground out to the screen's edges.
    constexpr float kStep = 1.45f;
    const float inner = verge + 1.25f;
    const float reachX = l.hw + verge + 4.0f;
    // The camera looks up the lot towards +z, so the far side shows more ground.
    const float nearZ = l.hd + verge + 7.5f;
    const float farZ = l.hd + verge + 11.0f;
    const int nx = static_cast<int>(reachX / kStep) + 1;
    for (int iz = -static_cast<int>(nearZ / kStep) - 1; iz <= static_cast<int>(farZ / kStep) + 1; ++iz) {
        for (int ix = -nx; ix <= nx; ++ix) {
            const unsigned salt = Hash(ix, iz, seed);
            const glm::vec3 at{static_cast<float>(ix) * kStep + (Unit(salt) - 0.5f) * 0.7f, 0.0f,
                               static_cast<float>(iz) * kStep + (Unit(salt >> 16) - 0.5f) * 0.7f};
            const bool inside = std::abs(at.x) < l.hw + inner && std::abs(at.z) < l.hd + inner;
            if (inside || salt % 4 == 0 || l.InExitCorridor(at, 1.0f)) {
                continue;
            }
            const PropKind kind = salt % 10 < 7 ? theme.props[0] : theme.props[1];
            const bool square = kind == PropKind::Building || kind == PropKind::Tower;
            const float yaw = square ? 0.0f : static_cast<float>(salt % 360);
            const float size = 0.85f + 0.3f * Unit(salt >> 8);
            EnvironmentProps::Add(kind, theme, {at, yaw, size, salt, l.distant}, out);
            ContactShadow(lit, theme, at, (square ? 0.62f : 0.4f) * size, l.distant);
        }
    }
    return {Undersides(lit.Build()), Undersides(glow.Build())};
}

SceneryMeshes BuildHalloween(const Layout& l, int lotClass) {
    rr::ModelBuilder lit;
    rr::ModelBuilder glow;
    const EnvironmentProps::Builders out{lit, glow};
    const float d = l.Verge() + 0.9f;
    const float hx = l.hw + d;
    const float hz = l.hd + d;
    // A pumpkin at each corner of the ring and a few along its sides.
    std::vector<glm::vec3> spots{{-hx, 0.0f, hz}, {hx, 0.0f, hz}, {hx, 0.0f, -hz}, {-hx + 0.4f, 0.0f, -hz}};
    for (float x = -l.hw + 1.5f; x < l.hw - 1.0f; x += 4.0f) {
        spots.push_back({x, 0.0f, hz});
        spots.push_back({x + 2.0f, 0.0f, -hz});
    }
    for (float z = -l.hd + 2.0f; z < l.hd - 1.0f; z += 4.0f) {
        spots.push_back({hx, 0.0f, z});
        spots.push_back({-hx, 0.0f, z + 2.0f});
    }
    int index = 0;
    for (const glm::vec3& at : spots) {
        if (l.InExitCorridor(at, 0.3f)) {
            continue;
        }
        const float size = 0.9f + 0.25f * static_cast<float>(index++ % 3);
        EnvironmentProps::AddPumpkin({at, static_cast<float>((index * 17) % 40) - 20.0f, size, 0u}, out);
    }
    // A string of orange and violet lights along the outer kerb.
    static const rr::MeshData kBulb = rr::MeshLibrary::Sphere(0.055f, 5, 3);
    const float k = l.outer + kKerbWidth * 0.5f;
    const std::array<glm::vec4, 2> colours{C(0xFF9F1C), C(0xB15EFF)};
    int bulb = lotClass;
    auto string = [&](glm::vec2 a, glm::vec2 b) {
        const int count = static_cast<int>(glm::length(b - a) / 0.55f);
        for (int i = 0; i <= count; ++i) {
            const glm::vec2 p =
                glm::mix(a, b, static_cast<float>(i) / static_cast<float>(std::max(count, 1)));
            glow.Add(kBulb, rr::PartPose{{p.x, kKerbHeight + 0.04f, p.y}}, colours[bulb++ % 2]);
        }
    };
    string({-l.hw - k, l.hd + k}, {l.hw + k, l.hd + k});
    string({l.hw + k, l.hd + k}, {l.hw + k, -l.hd - k});
    string({l.hw + k, -l.hd - k}, {-l.hw - k, -l.hd - k});
    string({-l.hw - k, l.exitZ + kExitHalfWidth + 0.1f}, {-l.hw - k, l.hd + k});
    return {Undersides(lit.Build()), Undersides(glow.Build())};
}

template <class Key, class Value>
using Cache = std::map<Key, std::weak_ptr<const Value>>;

// The value kept under key while anything still holds it, otherwise built anew.
template <class Key, class Value, class Make>
std::shared_ptr<const Value> Shared(Cache<Key, Value>& cache, const Key& key, Make make) {
    std::weak_ptr<const Value>& slot = cache[key];
    std::shared_ptr<const Value> value = slot.lock();
    if (!value) {
        value = std::make_shared<const Value>(make());
        slot = value;
    }
    return value;
}

// The meshes of one lot and theme live together: every renderer holds the
// whole set through an aliasing pointer, so the cache's weak reference stays
// valid while any clone draws any of them.
struct EnvironmentMeshes {
    rr::MeshData ground;
    rr::MeshData lot;
    rr::MeshData road;
    SceneryMeshes scenery;
};

std::shared_ptr<const EnvironmentMeshes> MeshesOf(int lotClass, int skin) {
    static Cache<std::pair<int, int>, EnvironmentMeshes> cache;
    return Shared(cache, std::make_pair(lotClass, skin), [=] {
        const Layout layout(lotClass);
        const EnvironmentTheme& theme = EnvironmentTheme::Of(skin);
        return EnvironmentMeshes{GroundMesh(layout, theme), LotMesh(layout, theme), RoadMesh(layout, theme),
                                 BuildScenery(layout, lotClass, skin)};
    });
}

std::shared_ptr<const SceneryMeshes> HalloweenOf(int lotClass) {
    static Cache<int, SceneryMeshes> cache;
    return Shared(cache, lotClass, [=] { return BuildHalloween(Layout(lotClass), lotClass); });
}

template <class Owner>
Mesh Part(const std::shared_ptr<const Owner>& owner, const rr::MeshData& mesh) {
    return Mesh(owner, &mesh);
}

// A flat layer or a prop mesh; none of them casts into the sun's map.
rr::MeshRenderer& Draw(rr::TemplateNode& node, Mesh mesh, bool unlit = false) {
    auto& renderer = node.AddComponent<rr::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = false;
    renderer.material.unlit = unlit;
    return renderer;
}

} // namespace

rr::Template EnvironmentBuilder::Build(int lotClass, int skin) {
    const auto meshes = MeshesOf(lotClass, skin);
    const auto halloween = HalloweenOf(lotClass);
    rr::TemplateNode root("Envi " + std::string(kLotSizes[lotClass].name) + " " +
                          std::string(EnvironmentTheme::Of(skin).name));
    Draw(root.AddChild("Ground"), Part(meshes, meshes->ground)).material.gloss = 0.0f;
    Draw(root.AddChild("Lot"), Part(meshes, meshes->lot)).material.gloss = 0.1f;
    Draw(root.AddChild("Road"), Part(meshes, meshes->road)).material.gloss = 0.1f;
    rr::TemplateNode& scenery = root.AddChild("Scenery");
    Draw(scenery, Part(meshes, meshes->scenery.lit));
    if (!meshes->scenery.glow.indices.empty()) {
        Draw(scenery.AddChild("Glow"), Part(meshes, meshes->scenery.glow), true);
    }
    rr::TemplateNode& event = root.AddChild("Event");
    rr::TemplateNode& pumpkins = event.AddChild("Halloween");
    pumpkins.active = false;
    Draw(pumpkins, Part(halloween, halloween->lit));
    Draw(pumpkins.AddChild("Glow"), Part(halloween, halloween->glow), true);
    return rr::Template(std::move(root));
}
