/*
 * Builds car meshes and checks their size, paint and facing by reading the bounds and the
 * vertices. A car is centred on the origin, stands on y = 0 and runs along z with its front at +z.
 */
#include "game/content/CarModels.h"

#include "tests/engine/render/MeshChecks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using CarModels::CarColours;
using CarModels::CarLength;

using rr::MeshData;
using rr::MeshVertex;

constexpr glm::vec4 kRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBlue{0.2f, 0.3f, 0.9f, 1.0f};

TEST(CarModelsTest, CarsFillTheirFootprintAlongZAndStandOnTheGround) {
    struct Case {
        CarLength length;
        float footprintLength;
    };
    // Four different paints, so finding all of them in the mesh shows that no part was skipped or
    // took another's colour.
    const CarColours colours{kRed, {0.95f, 0.95f, 0.95f, 1}, kBlue, {1, 0.8f, 0.2f, 1}};
    for (const Case c :
         {Case{CarLength::Short, 1.95f}, Case{CarLength::Medium, 2.95f}, Case{CarLength::Long, 3.95f}}) {
        const std::string name = "car of " + std::to_string(static_cast<int>(c.length)) + " cells";
        SCOPED_TRACE(name);
        EXPECT_EQ(CarModels::Footprint(c.length), glm::vec2(0.9f, c.footprintLength));

        const MeshData car = CarModels::BuildCar(c.length, colours);
        // Found without rr:: through its MeshData argument, whose type lives in that namespace.
        ExpectSound(car, name);
        const MeshData::Box bounds = car.Bounds();
        EXPECT_GE(bounds.min.x, -0.45f - 1e-5f);
        EXPECT_LE(bounds.max.x, 0.45f + 1e-5f);
        EXPECT_GT(bounds.max.x - bounds.min.x, 0.85f) << "wide enough to read as filling its lane";
        EXPECT_NEAR(bounds.min.x, -bounds.max.x, 1e-5f) << "symmetric about its centre line";
        // For the short car this keeps z within 0.975 either side of the centre, while the overall
        // length must exceed 1.93.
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
    // Both start beyond the wrong end of the car, so a car without matching lights fails the
    // checks below.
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
    // The medium footprint ends at 1.475, so the lights must reach within 0.175 of it.
    EXPECT_GT(headZ, 1.3f);
    EXPECT_LT(tailZ, -1.3f);
}

} // namespace
