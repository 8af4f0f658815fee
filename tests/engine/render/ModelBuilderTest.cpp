/*
 * Checks how ModelBuilder merges posed, tinted parts into one mesh, how Placed cuts away hidden
 * faces and how the merged buffers grow. Parts come from MeshLibrary shapes, and expected
 * positions, colours and counts are worked out from the source part. Add collects parts, Mesh
 * shows the state so far, and Build hands over the result and empties the builder, so a test reads
 * Mesh before it calls Build.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/render/MeshLibrary.h"
#include "tests/engine/render/MeshChecks.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>

namespace rr {
namespace {

constexpr glm::vec4 kPaintRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kPaintBlue{0.2f, 0.3f, 0.9f, 1.0f};

TEST(ModelBuilderTest, MergesPartsWithTheirPosesAndTints) {
    const MeshData cube = MeshLibrary::Box({1, 1, 1});
    ModelBuilder builder;
    builder.Add(cube, {.position = {0, 0.5f, 0}}, kPaintRed);
    // Scale, then turn, then move: +x stretched to 2, a yaw of 90 takes +x to -z.
    builder.Add(cube, {.position = {1, 0, 0}, .eulerDegrees = {0, 90, 0}, .scale = {2, 1, 1}}, kPaintBlue);
    EXPECT_EQ(builder.PartCount(), 2u);

    const MeshData& merged = builder.Mesh();
    ASSERT_EQ(merged.vertices.size(), 2 * cube.vertices.size());
    ASSERT_EQ(merged.indices.size(), 2 * cube.indices.size());
    ExpectSound(merged, "merged");
    // Parts lie in the order they were added, so vertex i of the cube turns up at i for the first
    // part and at half + i for the second.
    const std::size_t half = cube.vertices.size();
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_EQ(merged.vertices[i].colour, kPaintRed);
        EXPECT_EQ(merged.vertices[half + i].colour, kPaintBlue);
        const glm::vec3 p = cube.vertices[i].position;
        const glm::vec3 second = merged.vertices[half + i].position;
        EXPECT_NEAR(glm::distance(merged.vertices[i].position, p + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
        // The corner (0.5, 0.5, 0.5) is stretched to (1, 0.5, 0.5), turned to (0.5, 0.5, -1) and
        // moved to (1.5, 0.5, -1).
        EXPECT_NEAR(glm::distance(second, glm::vec3(1.0f + p.z, p.y, -2.0f * p.x)), 0.0f, 1e-5f);
    }
    for (std::size_t i = cube.indices.size(); i < merged.indices.size(); ++i) {
        EXPECT_GE(merged.indices[i], half) << "the second part's indices point at its own vertices";
    }

    const MeshData built = builder.Build();
    EXPECT_EQ(built.vertices.size(), 2 * cube.vertices.size());
    EXPECT_EQ(builder.PartCount(), 0u);
    EXPECT_TRUE(builder.Mesh().vertices.empty()) << "Build leaves the builder ready for the next model";
}

TEST(ModelBuilderTest, TintMultipliesColouredParts) {
    ModelBuilder builder;
    builder.Add(MeshLibrary::Sphere(0.5f, 8, 4, {0.5f, 1.0f, 1.0f, 1.0f}), glm::mat4(1.0f),
                {1.0f, 0.5f, 1.0f, 0.5f});
    for (const MeshVertex& vertex : builder.Mesh().vertices) {
        // These products are exact in binary, so plain equality holds.
        EXPECT_EQ(vertex.colour, glm::vec4(0.5f, 0.5f, 1.0f, 0.5f));
    }
}

TEST(ModelBuilderTest, PlacedDropsTheFacesTurnedTowardsHiddenSidesAndTheirVertices) {
    // A unit box is six faces of four vertices; a yaw of 90 turns its +x face to -z.
    const MeshData cube = MeshLibrary::Box({1, 1, 1});
    const PartPose pose{.position = {0, 0.5f, 0}, .eulerDegrees = {0, 90, 0}};
    struct Case {
        std::initializer_list<glm::vec3> hidden;
        std::size_t faces;
    };
    // A side within 45 degrees of a hidden direction goes; one 55 degrees away (a corner) stays.
    for (const Case c : {Case{{}, 6}, Case{{{0, -1, 0}}, 5}, Case{{{0, -1, 0}, {0, 0, -1}}, 4},
                         Case{{{0.7071f, -0.7071f, 0}}, 4}, Case{{{0.5774f, -0.5774f, 0.5774f}}, 6}}) {
        // Hidden sides are measured against the normals after the pose: (0.7071, -0.7071, 0) is 45
        // degrees from both +x and -y, so two faces go and four stay.
        const MeshData placed = ModelBuilder::Placed(cube, pose, c.hidden);
        SCOPED_TRACE(c.faces);
        ExpectSound(placed, "placed");
        EXPECT_EQ(placed.TriangleCount(), 2 * c.faces);
        EXPECT_EQ(placed.vertices.size(), 4 * c.faces) << "no vertex is kept that no triangle uses";
        for (const MeshVertex& vertex : placed.vertices) {
            for (const glm::vec3 away : c.hidden) {
                // 0.6 lies between the cosine of 45 degrees (0.707), where a face goes, and the
                // corner case's 0.577, where it stays.
                EXPECT_LE(glm::dot(vertex.normal, away), 0.6f);
            }
            EXPECT_GE(vertex.position.y, -1e-5f) << "placed by the pose";
        }
    }
}

} // namespace
// A model of many parts must not copy its whole mesh on every part, and the
// finished model keeps no spare room.
TEST(ModelBuilderTest, AppendingPartsGrowsTheMeshGeometrically) {
    const MeshData part = MeshLibrary::Box({1, 1, 1});
    ModelBuilder model;
    std::set<const MeshVertex*> buffers;
    constexpr int kParts = 200;
    for (int i = 0; i < kParts; ++i) {
        model.Add(part, PartPose{{static_cast<float>(i), 0, 0}});
        buffers.insert(model.Mesh().vertices.data());
    }
    // Doubling from one part passes through room for 1, 2, 4 and so on up to 256 parts, which is
    // nine buffers. Growing to fit on each Add could show far more addresses.
    EXPECT_LE(buffers.size(), 10u);
    const MeshData built = model.Build();
    EXPECT_EQ(built.vertices.capacity(), part.vertices.size() * kParts);
    EXPECT_EQ(built.indices.capacity(), part.indices.size() * kParts);
}

} // namespace rr
