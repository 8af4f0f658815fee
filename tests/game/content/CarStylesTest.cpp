/*
 * Builds the car styles in all their lengths and variants and measures the meshes: bounds against
 * the car's trigger length, light colours against the facing, shapes and paints against each
 * other. The simplified shadow mesh is then held against the full body. Everything is read from
 * vertex positions and colours, so a new style is covered as soon as CarStyles::kStyles counts it.
 */
#include "game/content/CarStyles.h"

#include "tests/engine/render/MeshChecks.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using rr::MeshData;
using rr::MeshVertex;

// The lot's three car lengths: the trigger volumes the bodies must match.
constexpr std::array kLengths{1.7f, 2.2f, 3.0f};

std::string NameOf(int style, float length, int variant) {
    return std::string(CarStyles::Name(style)) + " " + std::to_string(length) + " variant " +
           std::to_string(variant);
}

// The blue channel does the sorting: from 0.6 to 0.8 is pale yellow. White (1, 1, 1) is too blue
// to pass, and a strong yellow such as (1, 0.95, 0.2) not blue enough.
bool IsHeadLight(glm::vec4 colour) {
    return colour.r > 0.95f && colour.g > 0.9f && colour.b > 0.6f && colour.b < 0.8f;
}

bool IsBrakeLight(glm::vec4 colour) {
    return colour.r > 0.85f && colour.g < 0.15f && colour.b < 0.15f;
}

TEST(CarStylesTest, EveryStyleFitsItsCarAndShowsWhichWayItFaces) {
    for (int style = 0; style < CarStyles::kStyles; ++style) {
        for (const float length : kLengths) {
            for (int variant = 0; variant < CarStyles::kVariants; ++variant) {
                const std::string name = NameOf(style, length, variant);
                SCOPED_TRACE(name);
                const MeshData car = CarStyles::Build(style, length, variant);
                rr::ExpectSound(car, name);
                const MeshData::Box bounds = car.Bounds();
                // A car of length 2.2 may measure from 2.18 to 2.22.
                EXPECT_NEAR(bounds.max.z - bounds.min.z, length, 0.02f)
                    << "what the player sees is what bumps";
                EXPECT_NEAR(bounds.min.z, -bounds.max.z, 0.02f) << "centred on the trigger";
                EXPECT_LE(bounds.max.x - bounds.min.x, 0.9f + 1e-4f)
                    << "neighbours in the next lane never touch";
                EXPECT_NEAR(bounds.min.y, 0.0f, 1e-4f) << "wheels on the ground";
                EXPECT_LT(bounds.max.y, 1.45f) << "under the pedestrians' sight line";
                EXPECT_LT(car.TriangleCount(), 900u) << "eighty of them on a software rasteriser";
                // Start values outside any car here, so a model without head or brake lights fails
                // instead of passing unnoticed.
                float headZ = -10.0f;
                float tailZ = 10.0f;
                for (const MeshVertex& vertex : car.vertices) {
                    if (IsHeadLight(vertex.colour)) {
                        headZ = std::max(headZ, vertex.position.z);
                    }
                    if (IsBrakeLight(vertex.colour)) {
                        tailZ = std::min(tailZ, vertex.position.z);
                    }
                }
                // For length 2.2 the front lies at 1.1, so some head light vertex must be beyond
                // 1.04; the brake lights mirror this.
                EXPECT_GT(headZ, 0.5f * length - 0.06f) << "head lights at the front (+z)";
                EXPECT_LT(tailZ, -0.5f * length + 0.06f) << "brake lights at the back";
                EXPECT_TRUE(rr::HasColour(car, CarStyles::Paint(style, variant)));
            }
        }
    }
}

TEST(CarStylesTest, EachStyleHasABodyOfItsOwnAndVariantsOfOneStyleDifferInPaint) {
    // Shapes compared without colour: two styles that built the same body
    // would be one skin in two paints.
    std::set<std::vector<float>> bodies;
    for (int style = 0; style < CarStyles::kStyles; ++style) {
        // Length and variant are held fixed, so style is the only thing that can change the shape.
        const MeshData car = CarStyles::Build(style, 2.2f, 0);
        std::vector<float> shape;
        for (const MeshVertex& vertex : car.vertices) {
            shape.insert(shape.end(), {vertex.position.x, vertex.position.y, vertex.position.z});
        }
        // insert reports false when an equal list is already in the set. The comparison is exact
        // and in vertex order, so even a slightly moved vertex makes a different shape.
        EXPECT_TRUE(bodies.insert(shape).second) << CarStyles::Name(style) << " looks like another style";
        for (int a = 0; a < CarStyles::kVariants; ++a) {
            // Starting at a + 1 compares each pair once and never a paint with itself.
            for (int b = a + 1; b < CarStyles::kVariants; ++b) {
                EXPECT_NE(CarStyles::Paint(style, a), CarStyles::Paint(style, b)) << CarStyles::Name(style);
            }
        }
    }
}

TEST(CarStylesTest, ShadowBoxesStayWithinTheCar) {
    for (int style = 0; style < CarStyles::kStyles; ++style) {
        for (const float length : kLengths) {
            SCOPED_TRACE(NameOf(style, length, 0));
            const MeshData shadow = CarStyles::Shadow(style, length);
            const MeshData::Box box = shadow.Bounds();
            // Variant 0 stands for all of them, as the shadow takes no variant.
            const MeshData::Box car = CarStyles::Build(style, length, 0).Bounds();
            // A closed box takes 12 triangles, so 40 leaves room for three.
            EXPECT_LE(shadow.TriangleCount(), 40u) << "a few boxes, a tenth of the model";
            EXPECT_LE(box.max.z - box.min.z, length + 1e-4f);
            EXPECT_LE(box.max.y, car.max.y + 1e-4f);
            // Together with the check above, a car 1.4 high needs a shadow mesh more than 0.7 and
            // at most about 1.4 high.
            EXPECT_GT(box.max.y, 0.5f * car.max.y) << "tall enough to throw the car's shadow";
        }
    }
}

} // namespace
