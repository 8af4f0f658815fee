/*
 * Tests the geometry of oriented boxes on its own, with no scene or physics world: overlap of two
 * boxes, construction from a matrix, point queries and ray entry. Small helpers build boxes and
 * rotations, and tables of named cases feed the overlap and ray tests. The overlap rows sit in
 * close pairs on either side of a limit, so a changed epsilon or a dropped separating axis turns a
 * particular row red. Expected values are worked out by hand from half extents, which are half the
 * box's size on each of its own axes.
 */
#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace rr {
namespace {

// Lets a failing table row print as its name. GoogleTest finds this overload by argument-dependent
// lookup, so it has to live in the same namespace as the case types.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The axes are the columns of the matrix and default to the identity, which gives an axis-aligned
// box.
OrientedBox Box(glm::vec3 center, glm::vec3 half, glm::mat3 axes = glm::mat3(1.0f)) {
    OrientedBox box;
    box.center = center;
    box.halfExtents = half;
    box.axes = axes;
    return box;
}

glm::mat3 Turn(float degrees, glm::vec3 axis) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), axis));
}

// A unit cube turned so that one edge runs along (1, −1, 0) and the two faces
// beside it lean 45° from the diagonal d = (1, 1, 0)/√2: it reaches √2/2 along
// −d, as does the axis-aligned unit cube along +d, and no face axis of either
// box separates them when their centres are 1.5 apart along d. Only the
// edge–edge axis z × (1, −1, 0) does.
glm::mat3 EdgeOnAxes() {
    const glm::vec3 d = glm::normalize(glm::vec3(1, 1, 0));
    const glm::vec3 z(0, 0, 1);
    // d and z are perpendicular unit vectors, so their sum and difference are perpendicular too
    // and have length √2; the division makes them unit axes. The cross product as third column
    // keeps the matrix a proper rotation.
    const glm::vec3 u = (d + z) / std::sqrt(2.0f);
    const glm::vec3 w = (d - z) / std::sqrt(2.0f);
    return glm::mat3(u, w, glm::cross(u, w));
}

struct OverlapCase {
    const char* name;
    OrientedBox a;
    OrientedBox b;
    bool overlaps;
};

class BoxOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Each pair is tested both ways round, because swapping the boxes swaps whose face axes are tried
// first and must not change the answer.
TEST_P(BoxOverlap, NeedsPenetrationOnEveryAxis) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << "symmetric";
}

const glm::vec3 kHalf(0.5f);
const glm::vec3 kDiagonal = glm::normalize(glm::vec3(1, 1, 0));

// The epsilon rows penetrate by 5e-6 and 5e-5 and bracket the depth at which boxes start to
// overlap. A cube turned 45° reaches √2/2 ≈ 0.707 along x, so with the other's 0.5 the limit is
// 1.207: 1.2 overlaps and 1.25 does not. FlatBoxes have no height, so they cannot penetrate along
// y however much they share in x and z. The edge-on rows have their limit at √2 ≈ 1.414 along the
// diagonal.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxOverlap,
    ::testing::Values(
        OverlapCase{"Coincident", Box({0, 0, 0}, kHalf), Box({0, 0, 0}, kHalf), true},
        OverlapCase{"FaceTouching", Box({0, 0, 0}, kHalf), Box({1, 0, 0}, kHalf), false},
        OverlapCase{"FaceWithinEpsilon", Box({0, 0, 0}, kHalf), Box({1 - 5e-6f, 0, 0}, kHalf), false},
        OverlapCase{"FaceBeyondEpsilon", Box({0, 0, 0}, kHalf), Box({1 - 5e-5f, 0, 0}, kHalf), true},
        OverlapCase{"EdgeTouching", Box({0, 0, 0}, kHalf), Box({1, 1, 0}, kHalf), false},
        OverlapCase{"Contained", Box({0, 0, 0}, glm::vec3(2)), Box({0.5f, 0, 0}, glm::vec3(0.1f)), true},
        OverlapCase{"FlatBoxes", Box({0, 0, 0}, {1, 0, 1}), Box({0.5f, 0, 0}, {1, 0, 1}), false},
        OverlapCase{"TurnedCornerIn", Box({0, 0, 0}, kHalf), Box({1.2f, 0, 0}, kHalf, Turn(45, {0, 1, 0})),
                    true},
        OverlapCase{"TurnedCornerOut", Box({0, 0, 0}, kHalf), Box({1.25f, 0, 0}, kHalf, Turn(45, {0, 1, 0})),
                    false},
        OverlapCase{"EdgeOnSeparatedOnlyByTheirEdges", Box({0, 0, 0}, kHalf),
                    Box(kDiagonal * 1.5f, kHalf, EdgeOnAxes()), false},
        OverlapCase{"EdgeOnTouching", Box({0, 0, 0}, kHalf),
                    Box(kDiagonal* std::sqrt(2.0f), kHalf, EdgeOnAxes()), false},
        OverlapCase{"EdgeOnCrossing", Box({0, 0, 0}, kHalf), Box(kDiagonal * 1.35f, kHalf, EdgeOnAxes()),
                    true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(OrientedBox, FromLocalPutsScaleIntoTheExtentsAndKeepsAProperRotation) {
    // glm applies the scale first and the translation last, so the local centre (1, 1, 1) becomes
    // (2, 3, −4) and then (12, 3, −4).
    const glm::mat4 matrix = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)),
                                        glm::vec3(2, 3, -4)); // mirrored in z
    const OrientedBox box = OrientedBox::FromLocal(matrix, glm::vec3(1, 1, 1), glm::vec3(1, 2, 1));
    EXPECT_EQ(box.center, glm::vec3(12, 3, -4));
    // Half of the size (1, 2, 1) is (0.5, 1, 0.5); times the absolute scale (2, 3, 4) that gives
    // (1, 3, 2). The minus sign must not reach the extents.
    EXPECT_EQ(box.halfExtents, glm::vec3(1, 3, 2));
    // A mirrored matrix has a negative determinant; +1 shows that the mirroring was taken out of
    // the axes.
    EXPECT_NEAR(glm::determinant(box.axes), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(box.Volume(), 48.0f);
}

TEST(OrientedBox, ClosestPointAndContainment) {
    const OrientedBox box = Box({0, 0, 0}, {1, 2, 3}, Turn(90, {0, 1, 0})); // world extents x 3, z 1
    EXPECT_TRUE(box.Contains({2.9f, 1.9f, 0.9f}));
    // Without the turn this point would be inside, as the box's own z half extent is 3.
    EXPECT_FALSE(box.Contains({0, 0, 1.1f}));
    const glm::vec3 nearest = box.ClosestPoint({10, 0, 10});
    EXPECT_NEAR(nearest.x, 3.0f, 1e-5f);
    EXPECT_NEAR(nearest.z, 1.0f, 1e-5f);
    const glm::vec3 inside = box.ClosestPoint({0.5f, 0.5f, 0.5f});
    EXPECT_LT(glm::length(inside - glm::vec3(0.5f)), 1e-6f) << "inside: itself";
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    // This and normal are compared only in rows that hit; the others leave placeholders.
    float distance;
    glm::vec3 normal;
};

class BoxRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(BoxRay, EntersThroughTheNearestFace) {
    const RayCase& c = GetParam();
    const OrientedBox box = Box({0, 0, 0}, {1, 1, 1});
    float distance = -1.0f;
    glm::vec3 normal(0.0f);
    // The direction is normalised here, so rows may give any non-zero vector and still state
    // distances in world units.
    ASSERT_EQ(IntersectRay(box, c.origin, glm::normalize(c.direction), c.maxDistance, distance, normal),
              c.hits);
    if (c.hits) {
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        EXPECT_EQ(normal, c.normal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rays, BoxRay,
    ::testing::Values(RayCase{"Head-on", {0, 0, -5}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
                      RayCase{"FromAbove", {0.5f, 9, 0.5f}, {0, -1, 0}, 100, true, 8, {0, 1, 0}},
                      RayCase{"Slanted", {-3, -3, 0}, {1, 1, 0}, 100, true, 2 * std::sqrt(2.0f), {-1, 0, 0}},
                      RayCase{"OutOfReach", {0, 0, -5}, {0, 0, 1}, 3.9f, false, 0, {}},
                      RayCase{"Behind", {0, 0, -5}, {0, 0, -1}, 100, false, 0, {}},
                      RayCase{"ParallelOutside", {0, 2, -5}, {0, 0, 1}, 100, false, 0, {}},
                      RayCase{"FromInside", {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
                      RayCase{"Passing", {0, 1.5f, -5}, {0, 0.1f, 1}, 100, false, 0, {}}),
    [](const ::testing::TestParamInfo<RayCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // hyphen in "Head-on" has to go.
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

} // namespace
} // namespace rr
