/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. Shapes() builds one
 * table of meshes with expected bounds, triangle counts and volumes, and the first test runs each
 * row through shared helpers: ExpectWellFormed ties winding to normals, ExpectClosed pairs up
 * edges, and Volume shows which side is outside. The later tests take single properties: plane
 * uvs, bevel and wall normals, triangulation, outlines, rejected input, and how Append moves,
 * mirrors and tints a mesh. PolygonArea is signed and clockwise outlines come out negative, which
 * the expected values have to allow for.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/base/Log.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace rr {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr glm::vec4 kTeal{0.1f, 0.7f, 0.6f, 1.0f};

// Indices in range, unit normals, the given colour, and every triangle wound
// so that cross(b - a, c - a) agrees with its vertex normals (the clockwise
// front-face rule in the left-handed frame).
void ExpectWellFormed(const MeshData& mesh, glm::vec4 colour, const std::string& name) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    // Must come before the winding loop, which reads vertices through these indices without a
    // check.
    for (const std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size()) << name;
    }
    int wrongWinding = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Only the sign matters, so nothing is normalised. A collapsed triangle has a zero cross
        // product and is counted as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) {
            ++wrongWinding;
        }
    }
    EXPECT_EQ(wrongWinding, 0) << name << ": triangles facing against their normals";
    for (const MeshVertex& vertex : mesh.vertices) {
        // Normals come out of arithmetic and get a tolerance; the colour should come back
        // untouched, so it is compared exactly.
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << name;
        EXPECT_EQ(vertex.colour, colour) << name;
    }
}

// Every directed edge is matched by the same edge travelled the other way by
// a neighbour: no holes, no flipped triangles. Seams repeat vertices, so
// edges are compared by position.
void ExpectClosed(const MeshData& mesh, const std::string& name) {
    using Key = std::tuple<long, long, long>;
    // Rounds to a grid of 1e-4 units, so 0.25 becomes 2500. Copies of a seam point that differ by
    // float noise then normally share a key, which comparing raw floats would not give.
    const auto key = [&](std::uint32_t index) {
        const glm::vec3 p = mesh.vertices[index].position * 1e4f;
        return Key{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
            ++edges[{key(mesh.indices[i + k]), key(mesh.indices[i + (k + 1) % 3])}];
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // Comparing counts, not just presence, also catches an edge used twice one way and once
        // the other. An edge whose ends round to the same key is its own reverse and passes here.
        if (reverse == edges.end() || reverse->second != count) {
            ++unmatched;
        }
    }
    EXPECT_EQ(unmatched, 0) << name << ": open or inconsistently wound edges";
}

// Signed volume by the divergence theorem: positive for a closed, outward-facing surface.
float Volume(const MeshData& mesh) {
    // Each triangle forms a tetrahedron with the origin, with a sixth of the triple product as its
    // signed volume: (1,0,0), (0,1,0), (0,0,1) gives 1/6. On a closed mesh the parts outside the
    // surface cancel, so the origin may lie anywhere.
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Signed shoelace area, positive for counter-clockwise with y up. kLShape runs clockwise and gives
// -3. An empty polygon skips the loop, so the modulo by its size is never reached, and returns 0.
float PolygonArea(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Sums the triangles between the centre and each side. The faceted shapes need this instead of the
// circle's area: radius 0.5 with 16 sides gives about 0.765, where the circle has 0.785.
float RegularPolygonArea(float radius, int sides) {
    return 0.5f * static_cast<float>(sides) * radius * radius *
           std::sin(2.0f * kPi / static_cast<float>(sides));
}

// A 2 by 2 square without one quarter, so its area is 3; the corner at (1, 1) is the concave one.
const std::vector<glm::vec2> kLShape{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
// A 5 by 3 block with two notches of 1 by 2 cut into it, leaving 15 - 4 = 11. Its four concave
// corners make it harder to triangulate than the L.
const std::vector<glm::vec2> kComb{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3},
                                   {3, 3}, {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 0}};
// The point (0, 1) lies in the middle of a side, so a corner with no turn has to be handled. The
// area is still 4.
const std::vector<glm::vec2> kStraightSide{{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}};
const std::vector<glm::vec2> kHexagon{{1, 0},  {0.5f, -0.866f}, {-0.5f, -0.866f},
                                      {-1, 0}, {-0.5f, 0.866f}, {0.5f, 0.866f}};

// One row of the shape table. A triangle count of 0 is skipped just as a volume of 0 is, and the
// sign of the volume is ignored.
struct ShapeCase {
    std::string name;
    MeshData mesh;
    glm::vec3 min, max;
    std::size_t triangles;
    bool closed;
    bool convex;
    float volume;          // expected; 0: not checked
    float volumeTolerance; // relative
};

std::vector<ShapeCase> Shapes() {
    using namespace MeshLibrary;
    // Negative, because the outline runs clockwise; the test takes the absolute value of the
    // expected volume.
    const float slabArea = PolygonArea(RoundedRectangleOutline({2.0f, 1.0f}, 0.25f, 4));
    const float bevelled = [] {
        // A rounded box is its inner box grown by a ball of the bevel radius.
        const float r = 0.2f;
        const glm::vec3 in = glm::vec3(1.0f, 0.6f, 2.0f) - 2.0f * r;
        // The terms are the inner box, a slab on each face, the rounded edges (four quarter
        // cylinders per axis make one whole) and the corners (eight eighths make one ball). Here
        // the inner box is 0.6 by 0.2 by 1.6, and the sum 0.192 + 0.56 + 0.302 + 0.034 is about
        // 1.087.
        return in.x * in.y * in.z + 2.0f * r * (in.x * in.y + in.y * in.z + in.z * in.x) +
               kPi * r * r * (in.x + in.y + in.z) + 4.0f / 3.0f * kPi * r * r * r;
    }();
    // Counts are spelled out as the pieces add up. A bevelled box has 6 faces of 2 triangles per
    // cell, with 9 by 9 cells for 8 segments; 3 segments are expected to give 5 by 5. A capped
    // cylinder has 2 triangles per side for the wall and 1 per side in each cap. A prism over n
    // points has two caps of n - 2 and a wall of 2n. Curved shapes get a looser volume tolerance,
    // as their facets cut inside the true surface.
    return {
        {"box", Box({1, 2, 3}, kTeal), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, 12, true, true, 6.0f, 1e-5f},
        {"bevelled box",
         BevelledBox({1.0f, 0.6f, 2.0f}, 0.2f, 8, kTeal),
         {-0.5f, -0.3f, -1},
         {0.5f, 0.3f, 1},
         12 * 9 * 9,
         true,
         true,
         bevelled,
         0.01f},
        {"bevelled box, odd segments",
         BevelledBox({1, 1, 1}, 0.3f, 3, kTeal),
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         12 * 5 * 5,
         true,
         true,
         0.0f,
         0.0f},
        {"bevelled box, fully round",
         BevelledBox({1, 1, 1}, 0.5f, 6, kTeal),
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         0,
         true,
         true,
         4.0f / 3.0f * kPi * 0.125f,
         0.03f},
        {"cylinder",
         Cylinder(0.5f, 2.0f, 16, true, kTeal),
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         4 * 16,
         true,
         true,
         RegularPolygonArea(0.5f, 16) * 2.0f,
         1e-4f},
        {"open tube",
         Cylinder(0.5f, 2.0f, 16, false, kTeal),
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         2 * 16,
         false,
         true,
         0.0f,
         0.0f},
        {"cone",
         Cone(1.0f, 2.0f, 16, true, kTeal),
         {-1, -1, -1},
         {1, 1, 1},
         2 * 16,
         true,
         true,
         RegularPolygonArea(1.0f, 16) * 2.0f / 3.0f,
         1e-4f},
        {"sphere", Sphere(1.5f, 32, 16, kTeal), glm::vec3(-1.5f), glm::vec3(1.5f), 2 * 32 * 15, true, true,
         4.0f / 3.0f * kPi * 1.5f * 1.5f * 1.5f, 0.03f},
        {"capsule",
         Capsule(0.5f, 3.0f, 16, 4, kTeal),
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f},
         4 * 16 * 4,
         true,
         true,
         RegularPolygonArea(0.5f, 16) * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
         0.03f},
        {"capsule, no shaft", Capsule(0.5f, 0.2f, 16, 4, kTeal), glm::vec3(-0.5f), glm::vec3(0.5f),
         4 * 16 * 4 - 2 * 16, true, true, 0.0f, 0.0f},
        {"rounded slab",
         RoundedSlab({2.0f, 1.0f}, 0.25f, 0.2f, 4, kTeal),
         {-1, -0.1f, -0.5f},
         {1, 0.1f, 0.5f},
         2 * (20 - 2) + 2 * 20,
         true,
         true,
         slabArea * 0.2f,
         1e-4f},
        {"extruded hexagon",
         Extrude(kHexagon, 1.0f, kTeal),
         {-1, -0.5f, -0.866f},
         {1, 0.5f, 0.866f},
         2 * 4 + 2 * 6,
         true,
         true,
         PolygonArea(kHexagon) * -1.0f,
         1e-4f},
        {"extruded L",
         Extrude(kLShape, 0.5f, kTeal),
         {0, -0.25f, 0},
         {2, 0.25f, 2},
         2 * 4 + 2 * 6,
         true,
         false,
         3.0f * 0.5f,
         1e-4f},
        {"extruded comb",
         Extrude(kComb, 1.0f, kTeal),
         {0, -0.5f, 0},
         {5, 0.5f, 3},
         2 * 10 + 2 * 12,
         true,
         false,
         11.0f,
         1e-4f},
        {"extruded square with a straight side",
         Extrude(kStraightSide, 1.0f, kTeal),
         {0, -0.5f, 0},
         {2, 0.5f, 2},
         2 * 3 + 2 * 5,
         true,
         false,
         4.0f,
         1e-4f},
        {"plane",
         Plane({4.0f, 2.0f}, 4, 2, kTeal),
         {-2, 0, -1},
         {2, 0, 1},
         2 * 4 * 2,
         false,
         false,
         0.0f,
         0.0f},
    };
}

// Adding a shape to the table is enough to have it checked here; its flags and zero entries choose
// which checks run.
TEST(MeshLibraryTest, ShapesAreWellFormedOutwardAndSizedAsAsked) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ExpectWellFormed(shape.mesh, kTeal, shape.name);
        const MeshData::Box bounds = shape.mesh.Bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.min[axis], shape.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(bounds.max[axis], shape.max[axis], 1e-4f) << "axis " << axis;
        }
        if (shape.triangles != 0) {
            EXPECT_EQ(shape.mesh.TriangleCount(), shape.triangles);
        }
        // ExpectWellFormed would accept a shape with both its normals and its winding turned
        // inwards. The positive volume rules that out, but means something only once the surface
        // is known to be closed.
        if (shape.closed) {
            ExpectClosed(shape.mesh, shape.name);
            EXPECT_GT(Volume(shape.mesh), 0.0f) << "a closed shape facing outwards has positive volume";
        }
        if (shape.volume != 0.0f) {
            EXPECT_NEAR(Volume(shape.mesh), std::abs(shape.volume),
                        std::abs(shape.volume) * shape.volumeTolerance);
        }
        // The plane must not set this flag: offsets from its centre lie in the plane, at right
        // angles to the normals, so each dot product would be 0 and count as inward.
        if (shape.convex) {
            const glm::vec3 centre = 0.5f * (bounds.min + bounds.max);
            int inward = 0;
            for (const MeshVertex& vertex : shape.mesh.vertices) {
                if (glm::dot(vertex.normal, vertex.position - centre) <= 0.0f) {
                    ++inward;
                }
            }
            EXPECT_EQ(inward, 0) << "normals of a convex shape point away from its centre";
        }
    }
}

// With a size of 4 by 2, x from -2 to 2 and z from -1 to 1 must both map to uv 0 to 1.
TEST(MeshLibraryTest, PlaneFacesUpWithUvAcrossIt) {
    const MeshData plane = MeshLibrary::Plane({4.0f, 2.0f}, 2, 2);
    for (const MeshVertex& vertex : plane.vertices) {
        EXPECT_EQ(vertex.normal, glm::vec3(0, 1, 0));
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 4.0f + 0.5f, 1e-6f);
        EXPECT_NEAR(vertex.uv.y, vertex.position.z / 2.0f + 0.5f, 1e-6f);
    }
}

TEST(MeshLibraryTest, BevelNormalsTurnSmoothlyAroundTheRoundedEdges) {
    // Along the top front edge the normal must sweep from +y to +z; a box
    // whose bevel only moved positions would jump between the two.
    const MeshData box = MeshLibrary::BevelledBox({1, 1, 1}, 0.25f, 6);
    int onEdge = 0;
    for (const MeshVertex& vertex : box.vertices) {
        const glm::vec3 p = vertex.position;
        // Half the size less the bevel is 0.5 - 0.25 = 0.25. So x within 0.25 keeps to the
        // straight run of the edge, clear of the corners, while y and z beyond 0.25 pick the
        // rounded part only.
        if (std::abs(p.x) <= 0.25f + 1e-6f && p.y > 0.25f + 1e-6f && p.z > 0.25f + 1e-6f) {
            ++onEdge;
            const glm::vec3 centre(p.x, 0.25f, 0.25f); // the edge's axis
            EXPECT_NEAR(glm::distance(p, centre), 0.25f, 1e-4f);
            // Allows the normal to be off by less than one degree from the direction out of the
            // edge's axis.
            EXPECT_GT(glm::dot(vertex.normal, glm::normalize(p - centre)), 0.9999f);
        }
    }
    // Without this the test would pass with nothing checked if the filter above matched no
    // vertices.
    EXPECT_GT(onEdge, 6);
}

TEST(MeshLibraryTest, TriangulateCoversSimplePolygonsExactly) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> polygon;
        std::size_t triangles;
    };
    // A simple polygon of n points splits into n - 2 triangles, so the comb's 12 points give 10.
    // The arrow has a concave point at (2, 1), so it can only be cut from there to (2, 4), into
    // two pieces of area 3.
    const std::vector<Case> cases{
        {"square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
        {"L, clockwise", kLShape, 4},
        {"L, counter-clockwise", std::vector<glm::vec2>(kLShape.rbegin(), kLShape.rend()), 4},
        {"comb", kComb, 10},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 2},
        {"square with a straight side", kStraightSide, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> triangles = MeshLibrary::Triangulate(c.polygon);
        ASSERT_EQ(triangles.size() % 3, 0u);
        EXPECT_EQ(triangles.size() / 3, c.triangles);
        const float area = PolygonArea(c.polygon);
        float covered = 0.0f;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const float piece = PolygonArea(
                {c.polygon[triangles[i]], c.polygon[triangles[i + 1]], c.polygon[triangles[i + 2]]});
            // The product is positive when both signs agree, so this works for either winding. It
            // also rejects slivers, such as the three points along the straight side joined into
            // one triangle.
            EXPECT_GT(piece * area, 0.0f) << "each triangle keeps the polygon's winding";
            covered += piece;
        }
        // Ears never overlap or leave the polygon, so their areas add up to its own.
        EXPECT_NEAR(covered, area, 1e-4f);
    }
}

TEST(MeshLibraryTest, ExtrudeAcceptsEitherWindingAndCapsFaceOutwards) {
    const std::vector<glm::vec2> reversed(kLShape.rbegin(), kLShape.rend());
    for (const auto* outline : {&kLShape, &reversed}) {
        const MeshData prism = MeshLibrary::Extrude(*outline, 1.0f, kTeal);
        ExpectWellFormed(prism, kTeal, "L prism");
        ExpectClosed(prism, "L prism");
        // Area 3 times height 1. The sign matters as well: a reversed outline extruded without
        // being turned round would give -3.
        EXPECT_NEAR(Volume(prism), 3.0f, 1e-4f);
    }
}

TEST(MeshLibraryTest, ExtrudeSmoothsOnlyCornersGentlerThanTheThreshold) {
    // An octagon turns 45 degrees at each corner.
    std::vector<glm::vec2> octagon;
    for (int i = 0; i < 8; ++i) {
        const float angle = kPi / 4.0f * static_cast<float>(i);
        // Starts at (0, 1) and moves towards +x, so the outline is clockwise like the others here.
        octagon.push_back({std::sin(angle), std::cos(angle)});
    }
    struct Case {
        float threshold;
        float expectedDot; // of a wall corner's normal with the direction to that corner
    };
    // Below 45 degrees each wall keeps its flat normal, which is half a turn step, 22.5 degrees,
    // away from the corner: a dot of about 0.924. Above it the two wall normals blend and point
    // straight at the corner, giving 1.
    for (const Case c : {Case{40.0f, std::cos(kPi / 8.0f)}, Case{50.0f, 1.0f}}) {
        const MeshData prism = MeshLibrary::Extrude(octagon, 1.0f, kTeal, c.threshold);
        for (const MeshVertex& vertex : prism.vertices) {
            if (vertex.normal.y != 0.0f) {
                continue; // a cap
            }
            const glm::vec3 radial = glm::normalize(glm::vec3(vertex.position.x, 0.0f, vertex.position.z));
            EXPECT_NEAR(glm::dot(vertex.normal, radial), c.expectedDot, 1e-4f) << c.threshold;
        }
    }
}

TEST(MeshLibraryTest, ExtrudeWithoutAreaWarnsAndBuildsNothing) {
    // No points, too few points, three points on one line, and repeated points that leave only a
    // segment. The sizes 0, 2, 3 and 4 all differ, so the size printed on failure identifies the
    // outline.
    const std::vector<std::vector<glm::vec2>> outlines{
        {}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}};
    for (const auto& outline : outlines) {
        // Declared inside the loop so that each outline has its own capture and has to produce its
        // own warning.
        LogCapture log;
        const MeshData mesh = MeshLibrary::Extrude(outline, 1.0f);
        EXPECT_TRUE(mesh.vertices.empty());
        EXPECT_TRUE(mesh.indices.empty());
        EXPECT_TRUE(log.Contains("Extrude")) << outline.size();
    }
}

TEST(MeshLibraryTest, RoundedRectangleOutlineStaysOnTheRoundedShape) {
    struct Case {
        glm::vec2 size;
        float radius;
        std::size_t points;
    };
    // Radius 0 leaves the four corners; a radius of half the short side merges
    // the arcs' ends across that side.
    for (const Case c : {Case{{2, 1}, 0.25f, 4 * 5}, Case{{2, 1}, 0.0f, 4}, Case{{2, 1}, 0.5f, 4 * 5 - 2},
                         Case{{1, 1}, 0.5f, 4 * 4}}) {
        const std::vector<glm::vec2> outline = MeshLibrary::RoundedRectangleOutline(c.size, c.radius, 4);
        EXPECT_EQ(outline.size(), c.points) << c.radius;
        EXPECT_LT(PolygonArea(outline), 0.0f) << "clockwise seen from above";
        // Half extents of the rectangle left after taking the radius off each side: size 2 by 1
        // with radius 0.25 gives (0.75, 0.25). Points of the outline, on arcs and straight sides
        // alike, lie exactly one radius from it. Taking abs folds the four quadrants into one.
        const glm::vec2 inner = 0.5f * c.size - glm::vec2(c.radius);
        for (const glm::vec2 p : outline) {
            const glm::vec2 outside = glm::max(glm::abs(p) - inner, glm::vec2(0.0f));
            EXPECT_NEAR(glm::length(outside), c.radius, 1e-5f);
        }
    }
}

TEST(MeshDataTest, AppendMovesPositionsNormalsAndColoursAndOffsetsIndices) {
    // One triangle on the plane x + y = 1, facing (1, 1, 0).
    MeshData triangle;
    const glm::vec3 normal = glm::normalize(glm::vec3(1, 1, 0));
    triangle.vertices = {{{1, 0, 0}, normal, {1, 1, 1, 1}, {0, 0}},
                         {{0, 1, 0}, normal, {1, 0.5f, 1, 1}, {1, 0}},
                         {{1, 0, 1}, normal, {1, 1, 1, 0.5f}, {0, 1}}};
    triangle.indices = {0, 2, 1};

    MeshData target = MeshLibrary::Box({1, 1, 1}); // something already there
    // Taken before Append, which grows both arrays; the new vertices and indices are looked up
    // from these offsets.
    const std::size_t before = target.vertices.size();
    const std::size_t beforeIndices = target.indices.size();
    // Non-uniform scale: a normal moved like a position would tilt the wrong way.
    const glm::mat4 transform = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}), glm::half_pi<float>(), {0, 1, 0}), {2, 1, 1});
    const glm::vec4 tint(0.5f, 1.0f, 0.25f, 1.0f);
    target.Append(triangle, transform, tint);

    ASSERT_EQ(target.vertices.size(), before + 3);
    ASSERT_EQ(target.indices.size(), beforeIndices + 3);
    // Normals take the inverse of the scale: (1, 1, 0) becomes (0.5, 1, 0), which is then
    // normalised and turned to about (0, 0.894, -0.447). The translation must not affect it.
    const glm::vec3 expectedNormal =
        glm::normalize(glm::mat3(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {0, 1, 0})) *
                       glm::normalize(glm::vec3(0.5f, 1.0f, 0.0f)));
    for (std::size_t i = 0; i < 3; ++i) {
        const MeshVertex& moved = target.vertices[before + i];
        const glm::vec3 expected(transform * glm::vec4(triangle.vertices[i].position, 1.0f));
        EXPECT_NEAR(glm::distance(moved.position, expected), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(moved.normal, expectedNormal), 0.0f, 1e-5f);
        // Multiplied per channel: (1, 0.5, 1, 1) becomes (0.5, 0.5, 0.25, 1). These values are
        // exact in binary, so plain equality holds.
        EXPECT_EQ(moved.colour, triangle.vertices[i].colour * tint);
        EXPECT_EQ(moved.uv, triangle.vertices[i].uv);
    }
    // The order 0, 2, 1 must survive, since this transform does not mirror, and each index must
    // move past the box's vertices.
    EXPECT_EQ(target.indices[beforeIndices], before + 0);
    EXPECT_EQ(target.indices[beforeIndices + 1], before + 2);
    EXPECT_EQ(target.indices[beforeIndices + 2], before + 1);
}

TEST(MeshDataTest, AppendKeepsFrontFacesThroughMirroringAndSelfAppend) {
    struct Case {
        const char* name;
        glm::vec3 scale;
    };
    // The sign of the scale's determinant decides whether the winding has to be swapped: -1 for
    // one mirrored axis, but +1 for two, where a swap would turn the mesh inside out. The squashed
    // case shows that normals are brought back to unit length.
    for (const Case c : {Case{"plain", {1, 1, 1}}, Case{"mirrored in x", {-1, 1, 1}},
                         Case{"mirrored twice", {-1, -1, 1}}, Case{"squashed", {1, 0.25f, 3}}}) {
        const MeshData box = MeshLibrary::BevelledBox({1, 1, 1}, 0.2f, 4, kTeal);
        MeshData moved;
        moved.Append(box, glm::scale(glm::mat4(1.0f), c.scale));
        ExpectWellFormed(moved, kTeal, c.name);
        ExpectClosed(moved, c.name);
        EXPECT_GT(Volume(moved), 0.0f) << c.name;
    }
    MeshData twice = MeshLibrary::Box({1, 1, 1}, kTeal);
    // Source and target are the same mesh, so Append must copy just the 12 triangles present at
    // the start while it grows the arrays it reads. The copy spans x from 1.5 to 2.5.
    twice.Append(twice, glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    EXPECT_EQ(twice.TriangleCount(), 24u);
    ExpectWellFormed(twice, kTeal, "self append");
    EXPECT_NEAR(twice.Bounds().max.x, 2.5f, 1e-6f);
}

// With no vertices there is no smallest or largest position, so the box must collapse to the
// origin and not return leftover starting limits.
TEST(MeshDataTest, BoundsOfAnEmptyMeshAreZero) {
    const MeshData::Box bounds = MeshData{}.Bounds();
    EXPECT_EQ(bounds.min, glm::vec3(0.0f));
    EXPECT_EQ(bounds.max, glm::vec3(0.0f));
}

} // namespace
} // namespace rr
