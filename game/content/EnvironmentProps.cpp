/*
 * Assembles roadside props from simple solids and adds them to the caller's mesh builders. Add
 * picks a function by kind; that function places its solids through Part, takes its detail from
 * Facets and Rings, and draws its colours mostly from the theme. Surfaces that shine go to the
 * glow builder and the rest to the lit one. Variety comes from the spot's salt alone, with no
 * random state, so the same spot and theme give the same prop again. Only a few unchanging meshes
 * are cached between calls.
 */
#include "game/content/EnvironmentProps.h"

#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

using rr::MeshLibrary::Box;
using rr::MeshLibrary::Capsule;
using rr::MeshLibrary::Cone;
using rr::MeshLibrary::Cylinder;
using rr::MeshLibrary::Sphere;

glm::vec4 C(int hex) {
    return EnvironmentTheme::Colour(hex);
}

constexpr int kPostGrey = 0x3A3F47;
constexpr int kSnow = 0xFFFFFF;

// A part of a prop: offset and angles in the prop's own frame, turned by
// the prop's yaw and scaled by its size.
rr::PartPose Part(const EnvironmentProps::Spot& spot, glm::vec3 offset, glm::vec3 euler = {},
                  glm::vec3 scale = glm::vec3(1.0f)) {
    // The offset is scaled, turned about the vertical axis and then moved to the spot. At a yaw of
    // 90 degrees and size 1, an offset of (0, 0, 1) lands at (1, 0, 0).
    const float yaw = glm::radians(spot.yaw);
    const glm::vec3 local = offset * spot.size;
    const glm::vec3 turned{local.x * std::cos(yaw) + local.z * std::sin(yaw), local.y,
                           -local.x * std::sin(yaw) + local.z * std::cos(yaw)};
    // The yaw, in degrees here, is added to the part's own angle, so that each part turns with the
    // prop instead of only circling its centre.
    return rr::PartPose{spot.at + turned, euler + glm::vec3{0.0f, spot.yaw, 0.0f}, scale * spot.size};
}

// Round parts seen from afar get fewer facets: a prop a few pixels across
// looks the same, and the software rasteriser pays for every small triangle.
int Facets(const EnvironmentProps::Spot& spot, int near) {
    if (!spot.distant) {
        return near;
    }
    // Small counts lose one facet and larger ones a quarter, rounded down: 6 becomes 5, 8 becomes
    // 6, 10 becomes 7. Three is the least that still encloses a volume.
    return near <= 6 ? std::max(3, near - 1) : near * 3 / 4;
}

int Rings(const EnvironmentProps::Spot& spot, int near) {
    return spot.distant ? std::max(2, near - 1) : near;
}

int Pick(unsigned salt, int a, int b) {
    // Reads bit 3 of the salt, while the shape choices use its remainder by small numbers. Colour
    // can thus differ between like shapes: salts 0 and 8 both give a one-floor building, but with
    // different walls.
    return (salt >> 3) % 2 == 0 ? a : b;
}

void RoundTree(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Cylinder(0.08f, 0.45f, Facets(s, 6), false, C(t.trunk)), Part(s, {0.0f, 0.22f, 0.0f}));
    const glm::vec4 leaves = C(Pick(s.salt, t.foliage, t.foliage2));
    m.Add(Sphere(0.36f, Facets(s, 6), Rings(s, 4), leaves), Part(s, {0.0f, 0.66f, 0.0f}));
    // One salt in three gets a second, smaller lobe, which breaks up the round outline.
    if (s.salt % 3 == 0) {
        m.Add(Sphere(0.22f, Facets(s, 6), Rings(s, 3), leaves), Part(s, {0.2f, 0.9f, 0.08f}));
    }
}

void Pine(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Cylinder(0.06f, 0.25f, Facets(s, 6), false, C(t.trunk)), Part(s, {0.0f, 0.12f, 0.0f}));
    const glm::vec4 needles = C(Pick(s.salt, t.foliage, t.foliage2));
    // The tiers are set 0.27 and 0.26 apart, less than the height of the cones, so they overlap
    // and no trunk shows between them.
    m.Add(Cone(0.42f, 0.5f, Facets(s, 8), true, needles), Part(s, {0.0f, 0.45f, 0.0f}));
    m.Add(Cone(0.32f, 0.45f, Facets(s, 8), true, needles), Part(s, {0.0f, 0.72f, 0.0f}));
    // The top tier takes the accent: snow on a snowy theme.
    m.Add(Cone(0.2f, 0.36f, Facets(s, 8), true, C(t.accent)), Part(s, {0.0f, 0.98f, 0.0f}));
}

void Palm(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    for (int piece = 0; piece < 2; ++piece) {
        const float k = static_cast<float>(piece);
        // The upper piece is thinner, leans 8 degrees and sits 0.52 higher. That is less than its
        // length of 0.55, so the two pieces overlap and leave no gap at the joint.
        m.Add(Cylinder(0.07f - 0.015f * k, 0.55f, Facets(s, 5), false, C(t.trunk)),
              Part(s, {0.05f * k, 0.27f + 0.52f * k, 0.0f}, {0.0f, 0.0f, -8.0f * k}));
    }
    // Fronds are flat: seen from above, a leaf's edge never shows.
    static const rr::MeshData kFrond = rr::MeshLibrary::Plane({0.18f, 0.64f});
    const glm::vec4 leaves = C(Pick(s.salt, t.foliage, t.foliage2));
    for (int leaf = 0; leaf < 5; ++leaf) {
        // Five fronds stand 72 degrees apart, and the salt turns the whole crown by up to 29
        // degrees: salt 47 starts it at 17.
        const float turn = 72.0f * static_cast<float>(leaf) + static_cast<float>(s.salt % 30);
        const float rad = glm::radians(turn);
        // Pushes the frond's centre 0.3 out in the direction it points. Its half length is 0.32,
        // so the inner ends still meet at the middle of the crown.
        const glm::vec3 out{0.3f * std::sin(rad), 0.0f, 0.3f * std::cos(rad)};
        // The mesh is shared by all palms and so carries no theme colour; the colour is given here
        // instead. The extra 0.1 in x sets the crown over the leaning trunk.
        m.Add(kFrond, Part(s, out + glm::vec3{0.1f, 1.08f, 0.0f}, {18.0f, turn, 0.0f}), leaves);
    }
}

void Cactus(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    const glm::vec4 green = C(Pick(s.salt, t.foliage, t.foliage2));
    m.Add(Capsule(0.13f, 0.9f, Facets(s, 6), 1, green), Part(s, {0.0f, 0.45f, 0.0f}));
    m.Add(Capsule(0.07f, 0.36f, Facets(s, 5), 1, green), Part(s, {0.2f, 0.6f, 0.0f}));
    // The elbow that joins the arm to the body; without it the arm would float beside the trunk.
    m.Add(Box({0.14f, 0.08f, 0.08f}, green), Part(s, {0.13f, 0.45f, 0.0f}));
    // Even salts get a second arm with its own elbow, odd ones a flower on top.
    if (s.salt % 2 == 0) {
        m.Add(Capsule(0.06f, 0.28f, Facets(s, 5), 1, green), Part(s, {-0.18f, 0.5f, 0.0f}));
        m.Add(Box({0.12f, 0.07f, 0.07f}, green), Part(s, {-0.12f, 0.38f, 0.0f}));
    } else {
        m.Add(Sphere(0.06f, Facets(s, 6), Rings(s, 3), C(0xFF8FAB)), Part(s, {0.0f, 0.92f, 0.0f}));
    }
}

void Rock(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    // Flattened to 0.18 high about a centre at 0.1, the stone reaches below the ground, so no gap
    // shows under its curve.
    m.Add(Sphere(0.3f, Facets(s, 6), Rings(s, 4), C(t.trunk)),
          Part(s, {0.0f, 0.1f, 0.0f}, {0.0f, 20.0f, 0.0f}, {1.0f, 0.6f, 0.8f}));
    m.Add(Sphere(0.18f, Facets(s, 6), Rings(s, 4), C(t.trunk)),
          Part(s, {0.3f, 0.06f, -0.12f}, {}, {1.0f, 0.7f, 0.9f}));
}

void Building(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, EnvironmentProps::Builders out) {
    const int floors = 1 + static_cast<int>(s.salt % 4);
    // Each floor adds 0.34, the same step the window bands use below; change both together. Two
    // floors give a height of 0.8, with bands centred at 0.28 and 0.62.
    const float height = 0.12f + 0.34f * static_cast<float>(floors);
    const glm::vec3 size{0.95f, height, 0.85f};
    const glm::vec4 walls = C(Pick(s.salt, t.wall, t.accent));
    // The roof and the window bands cover the body's top and each other's
    // tops and bottoms: drawn anyway, those faces would paint each building's
    // footprint several times over.
    constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
    constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
    // The last argument lists the directions whose faces are left out. Yaw does not alter up or
    // down, so the same lists serve a building however it is turned.
    out.lit.Add(rr::ModelBuilder::Placed(Box(size, walls), Part(s, {0.0f, height * 0.5f, 0.0f}), {kUp}));
    // From above a building is its roof: a lighter slab and a small plant room.
    out.lit.Add(Box({size.x + 0.04f, 0.06f, size.z + 0.04f}, glm::mix(walls, glm::vec4(1.0f), 0.35f)),
                Part(s, {0.0f, height, 0.0f}));
    out.lit.Add(Box({0.3f, 0.12f, 0.24f}, C(0x9AA3AE)), Part(s, {0.18f, height + 0.08f, 0.14f}));
    // One band of windows round each floor; lit at night.
    const bool dark = t.IsDark();
    rr::ModelBuilder& windows = dark ? out.glow : out.lit;
    const glm::vec4 glass = dark ? C(t.glow) : C(0x2E4A66);
    for (int floor = 0; floor < floors; ++floor) {
        // The band is 0.02 wider than the body, so it stands 0.01 proud of each wall; flush faces
        // would flicker against each other.
        windows.Add(rr::ModelBuilder::Placed(Box({size.x + 0.02f, 0.12f, size.z + 0.02f}, glass),
                                             Part(s, {0.0f, 0.28f + 0.34f * static_cast<float>(floor), 0.0f}),
                                             {kUp, kDown}));
    }
}

void Tower(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, EnvironmentProps::Builders out) {
    const float height = 0.7f + 0.25f * static_cast<float>(s.salt % 4);
    out.lit.Add(Box({0.8f, height, 0.8f}, C(t.wall)), Part(s, {0.0f, height * 0.5f, 0.0f}));
    // Glowing strips up the corners and round the roof's edge only: a lit
    // roof would outshine the cars.
    const glm::vec4 strip = C(Pick(s.salt, t.glow, t.kerb));
    for (const glm::vec2 corner : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
        // The strips are centred on the body's corners, 0.4 being half its width, so part of each
        // stands outside the walls and can be seen.
        out.glow.Add(Box({0.05f, height, 0.05f}, strip),
                     Part(s, {0.4f * corner.x, height * 0.5f, 0.4f * corner.y}));
    }
    for (const float side : {-0.4f, 0.4f}) {
        // At 0.84 the bars are longer than the 0.8 roof, so they run into each other at the
        // corners and close the ring.
        out.glow.Add(Box({0.84f, 0.05f, 0.05f}, strip), Part(s, {0.0f, height, side}));
        out.glow.Add(Box({0.05f, 0.05f, 0.84f}, strip), Part(s, {side, height, 0.0f}));
    }
}

void Lamp(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, EnvironmentProps::Builders out) {
    out.lit.Add(Cylinder(0.035f, 1.0f, Facets(s, 5), false, C(kPostGrey)), Part(s, {0.0f, 0.5f, 0.0f}));
    out.lit.Add(Box({0.06f, 0.05f, 0.26f}, C(kPostGrey)), Part(s, {0.0f, 1.0f, 0.1f}));
    // The bulb hangs at the end of the arm, towards +z in the prop's frame, so the spot's yaw
    // decides which side the lamp reaches over.
    out.glow.Add(Sphere(0.09f, Facets(s, 6), Rings(s, 4), C(t.glow)), Part(s, {0.0f, 0.96f, 0.22f}));
    if (t.IsDark()) {
        // The pool of light under the lamp, which sells the night.
        out.glow.Add(EnvironmentProps::Disc(s.distant),
                     Part(s, {0.0f, -0.014f, 0.0f}, {}, {0.3f, 1.0f, 0.3f}),
                     glm::mix(C(t.ground), C(t.glow), 0.28f));
    }
}

void Bench(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Box({0.62f, 0.05f, 0.22f}, C(t.accent)), Part(s, {0.0f, 0.2f, 0.0f}));
    // The backrest is on the +z side, so a sitter faces -z, the opposite way from a lamp's arm at
    // the same yaw.
    m.Add(Box({0.62f, 0.16f, 0.04f}, C(t.accent)), Part(s, {0.0f, 0.33f, 0.11f}));
    for (const float x : {-0.26f, 0.26f}) {
        m.Add(Box({0.05f, 0.2f, 0.2f}, C(kPostGrey)), Part(s, {x, 0.1f, 0.0f}));
    }
}

void Bush(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    const glm::vec4 leaves = C(t.foliage2);
    m.Add(Sphere(0.22f, Facets(s, 6), Rings(s, 4), leaves), Part(s, {-0.12f, 0.14f, 0.0f}));
    m.Add(Sphere(0.18f, Facets(s, 6), Rings(s, 4), leaves), Part(s, {0.16f, 0.12f, 0.05f}));
    // A few flowers in the accent colour.
    for (const glm::vec3 at : {glm::vec3{-0.1f, 0.34f, -0.12f}, glm::vec3{0.16f, 0.28f, -0.08f}}) {
        // The flowers sit on the surface of the two lobes, half sunk; moving or shrinking a lobe
        // means moving its flower too.
        m.Add(Sphere(0.05f, Facets(s, 4), Rings(s, 2), C(t.accent)), Part(s, at));
    }
}

void Umbrella(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Cylinder(0.025f, 0.8f, Facets(s, 5), false, C(kSnow)), Part(s, {0.0f, 0.4f, 0.0f}));
    m.Add(Cone(0.48f, 0.2f, Facets(s, 8), true, C(Pick(s.salt, t.accent, t.kerbBand))),
          Part(s, {0.0f, 0.86f, 0.0f}));
    // Takes the two colours in the opposite order from the canopy, so the pair use different theme
    // entries whatever the salt.
    m.Add(Box({0.3f, 0.02f, 0.6f}, C(Pick(s.salt, t.kerbBand, t.accent))), Part(s, {0.3f, 0.01f, 0.1f}));
}

void Snowman(const EnvironmentTheme&, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Sphere(0.22f, Facets(s, 8), Rings(s, 5), C(kSnow)), Part(s, {0.0f, 0.2f, 0.0f}));
    m.Add(Sphere(0.16f, Facets(s, 8), Rings(s, 5), C(kSnow)), Part(s, {0.0f, 0.52f, 0.0f}));
    m.Add(Sphere(0.11f, Facets(s, 7), Rings(s, 4), C(kSnow)), Part(s, {0.0f, 0.76f, 0.0f}));
    // Tipped forward to point along -z, the snowman's front. The cone starts inside the head,
    // whose radius is 0.11, so its base stays hidden.
    m.Add(Cone(0.03f, 0.14f, Facets(s, 5), true, C(0xF77F00)),
          Part(s, {0.0f, 0.76f, -0.15f}, {-90.0f, 0.0f, 0.0f}));
    m.Add(Cylinder(0.09f, 0.14f, Facets(s, 6), true, C(0x2B2D42)), Part(s, {0.0f, 0.91f, 0.0f}));
    m.Add(Box({0.26f, 0.05f, 0.08f}, C(0xE25A4F)), Part(s, {0.0f, 0.64f, 0.0f}));
}

void HayBale(const EnvironmentTheme& t, const EnvironmentProps::Spot& s, rr::ModelBuilder& m) {
    m.Add(Cylinder(0.22f, 0.5f, Facets(s, 8), true, C(t.accent)),
          Part(s, {0.0f, 0.22f, 0.0f}, {0.0f, 0.0f, 90.0f}));
    // Even salts stack a second bale. Its underside is at 0.38 and the first one's top at 0.44, so
    // it rests slightly sunk and shows no gap.
    if (s.salt % 2 == 0) {
        m.Add(Cylinder(0.2f, 0.46f, Facets(s, 8), true, C(t.accent)),
              Part(s, {0.1f, 0.58f, 0.0f}, {0.0f, 0.0f, 90.0f}));
    }
}

} // namespace

void EnvironmentProps::Add(PropKind kind, const EnvironmentTheme& theme, const Spot& spot, Builders out) {
    // There is no default, so a kind without a case adds nothing, and compilers can warn about one
    // left out. A new kind that leads a theme's props also needs a shape in the icon's Motif to
    // appear there.
    switch (kind) {
    case PropKind::RoundTree:
        return RoundTree(theme, spot, out.lit);
    case PropKind::Pine:
        return Pine(theme, spot, out.lit);
    case PropKind::Palm:
        return Palm(theme, spot, out.lit);
    case PropKind::Cactus:
        return Cactus(theme, spot, out.lit);
    case PropKind::Rock:
        return Rock(theme, spot, out.lit);
    case PropKind::Building:
        return Building(theme, spot, out);
    case PropKind::Tower:
        return Tower(theme, spot, out);
    case PropKind::Lamp:
        return Lamp(theme, spot, out);
    case PropKind::Bench:
        return Bench(theme, spot, out.lit);
    case PropKind::Bush:
        return Bush(theme, spot, out.lit);
    case PropKind::Umbrella:
        return Umbrella(theme, spot, out.lit);
    case PropKind::Snowman:
        return Snowman(theme, spot, out.lit);
    case PropKind::HayBale:
        return HayBale(theme, spot, out.lit);
    }
}

const rr::MeshData& EnvironmentProps::Disc(bool distant) {
    // Only the top of a thin disc shows.
    const auto top = [](int facets) {
        return rr::ModelBuilder::Placed(Cylinder(1.0f, 0.004f, facets, true), {},
                                        {{0.0f, -1.0f, 0.0f},
                                         {1.0f, 0.0f, 0.0f},
                                         {-1.0f, 0.0f, 0.0f},
                                         {0.0f, 0.0f, 1.0f},
                                         {0.0f, 0.0f, -1.0f}});
    };
    // Each disc is built once, on first use, and handed out by reference. It has unit radius, so
    // callers set the real size through the pose's scale.
    static const rr::MeshData near = top(10);
    static const rr::MeshData far = top(6);
    return distant ? far : near;
}

void EnvironmentProps::AddPumpkin(const Spot& spot, Builders out) {
    // Takes no theme, so pumpkins look the same everywhere. Flattened to 0.21 about a centre at
    // 0.2, the body just dips into the ground.
    out.lit.Add(Sphere(0.28f, Facets(spot, 10), Rings(spot, 6), C(0xF77F00)),
                Part(spot, {0.0f, 0.2f, 0.0f}, {}, {1.0f, 0.75f, 1.0f}));
    out.lit.Add(Cylinder(0.035f, 0.12f, Facets(spot, 5), true, C(0x386641)), Part(spot, {0.0f, 0.44f, 0.0f}));
    const glm::vec4 flame = C(0xFFD34D);
    for (const float x : {-0.1f, 0.1f}) {
        // At an eye the body's surface lies about 0.25 from the centre, and the box spans 0.25 to
        // 0.28, so it shows in front of the skin. Resizing the body means moving the face.
        out.glow.Add(Box({0.08f, 0.07f, 0.03f}, flame), Part(spot, {x, 0.26f, -0.265f}));
    }
    out.glow.Add(Box({0.2f, 0.05f, 0.03f}, flame), Part(spot, {0.0f, 0.14f, -0.26f}));
}
