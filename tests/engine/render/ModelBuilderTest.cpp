#include "engine/render/ModelBuilder.h"

#include "engine/render/CarModels.h"
#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace rr {
namespace {

constexpr glm::vec4 kRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBlue{0.2f, 0.3f, 0.9f, 1.0f};

// Every index in range and every triangle facing the way its normals say.
void ExpectSound(const MeshData& mesh, const std::string& name) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    int wrong = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size())
            << name;
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << name;
}

bool HasColour(const MeshData& mesh, glm::vec4 colour) {
    return std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                       [&](const MeshVertex& vertex) { return vertex.colour == colour; });
}

TEST(ModelBuilderTest, MergesPartsWithTheirPosesAndTints) {
    const MeshData cube = MeshLibrary::Box({1, 1, 1});
    ModelBuilder builder;
    builder.Add(cube, {.position = {0, 0.5f, 0}}, kRed);
    // Scale, then turn, then move: +x stretched to 2, a yaw of 90 takes +x to -z.
    builder.Add(cube, {.position = {1, 0, 0}, .eulerDegrees = {0, 90, 0}, .scale = {2, 1, 1}}, kBlue);
    EXPECT_EQ(builder.PartCount(), 2u);

    const MeshData& merged = builder.Mesh();
    ASSERT_EQ(merged.vertices.size(), 2 * cube.vertices.size());
    ASSERT_EQ(merged.indices.size(), 2 * cube.indices.size());
    ExpectSound(merged, "merged");
    const std::size_t half = cube.vertices.size();
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_EQ(merged.vertices[i].colour, kRed);
        EXPECT_EQ(merged.vertices[half + i].colour, kBlue);
        const glm::vec3 p = cube.vertices[i].position;
        const glm::vec3 second = merged.vertices[half + i].position;
        EXPECT_NEAR(glm::distance(merged.vertices[i].position, p + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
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
        EXPECT_EQ(vertex.colour, glm::vec4(0.5f, 0.5f, 1.0f, 0.5f));
    }
}

TEST(CarModelsTest, CarsFillTheirFootprintAlongZAndStandOnTheGround) {
    struct Case {
        CarLength length;
        float footprintLength;
    };
    const CarColours colours{kRed, {0.95f, 0.95f, 0.95f, 1}, kBlue, {1, 0.8f, 0.2f, 1}};
    for (const Case c :
         {Case{CarLength::Short, 1.95f}, Case{CarLength::Medium, 2.95f}, Case{CarLength::Long, 3.95f}}) {
        const std::string name = "car of " + std::to_string(static_cast<int>(c.length)) + " cells";
        SCOPED_TRACE(name);
        EXPECT_EQ(CarModels::Footprint(c.length), glm::vec2(0.9f, c.footprintLength));

        const MeshData car = CarModels::BuildCar(c.length, colours);
        ExpectSound(car, name);
        const MeshData::Box bounds = car.Bounds();
        EXPECT_GE(bounds.min.x, -0.45f - 1e-5f);
        EXPECT_LE(bounds.max.x, 0.45f + 1e-5f);
        EXPECT_GT(bounds.max.x - bounds.min.x, 0.85f) << "wide enough to read as filling its lane";
        EXPECT_NEAR(bounds.min.x, -bounds.max.x, 1e-5f) << "symmetric about its centre line";
        EXPECT_GE(bounds.min.z, -0.5f * c.footprintLength - 1e-5f);
        EXPECT_LE(bounds.max.z, 0.5f * c.footprintLength + 1e-5f);
        EXPECT_GT(bounds.max.z - bounds.min.z, c.footprintLength - 0.02f);
        EXPECT_NEAR(bounds.min.y, 0.0f, 1e-5f) << "wheels touch the ground";
        EXPECT_GT(bounds.max.y, 0.6f);
        EXPECT_LT(bounds.max.y, 1.0f);
        for (const glm::vec4 paint : {colours.body, colours.cabin, colours.window, colours.accent}) {
            EXPECT_TRUE(HasColour(car, paint));
        }
    }
}

TEST(CarModelsTest, LightsMarkTheFrontAndTheBack) {
    // Head lights are pale yellow at +z, tail lights red at -z: the car faces +z.
    const MeshData car = CarModels::BuildCar(CarLength::Medium);
    float headZ = -10.0f;
    float tailZ = 10.0f;
    for (const MeshVertex& vertex : car.vertices) {
        if (vertex.colour.r > 0.95f && vertex.colour.g > 0.9f && vertex.colour.b < 0.8f) {
            headZ = std::max(headZ, vertex.position.z);
        }
        if (vertex.colour.r > 0.85f && vertex.colour.g < 0.15f) {
            tailZ = std::min(tailZ, vertex.position.z);
        }
    }
    EXPECT_GT(headZ, 1.3f);
    EXPECT_LT(tailZ, -1.3f);
}

TEST(CarModelsTest, PedestrianStandsOnTheGroundFacingForward) {
    const PedestrianColours colours{kBlue, {1.0f, 0.8f, 0.7f, 1.0f}, {0.3f, 0.2f, 0.1f, 1.0f}};
    const MeshData person = CarModels::BuildPedestrian(colours);
    ExpectSound(person, "pedestrian");
    const MeshData::Box bounds = person.Bounds();
    EXPECT_NEAR(bounds.min.y, 0.0f, 1e-5f);
    EXPECT_GT(bounds.max.y, 0.6f);
    EXPECT_LT(bounds.max.y, 0.8f);
    EXPECT_LT(std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z), 0.35f)
        << "fits between parked cars";
    EXPECT_TRUE(HasColour(person, colours.body));
    EXPECT_TRUE(HasColour(person, colours.head));
    EXPECT_TRUE(HasColour(person, colours.hair));
    for (const MeshVertex& vertex : person.vertices) {
        if (vertex.colour.r < 0.2f && vertex.colour.g < 0.2f && vertex.colour.b < 0.2f) {
            EXPECT_GT(vertex.position.z, 0.09f) << "the eyes are on the +z side";
        }
    }
}

} // namespace
} // namespace rr
