#include "game/content/PedestrianModels.h"

#include "tests/engine/render/MeshChecks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using PedestrianModels::PedestrianColours;

using rr::MeshData;
using rr::MeshVertex;

constexpr glm::vec4 kBlue{0.2f, 0.3f, 0.9f, 1.0f};

TEST(PedestrianModelsTest, PedestrianStandsOnTheGroundFacingForward) {
    const PedestrianColours colours{kBlue, {1.0f, 0.8f, 0.7f, 1.0f}, {0.3f, 0.2f, 0.1f, 1.0f}};
    const MeshData person = PedestrianModels::BuildPedestrian(colours);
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

TEST(PedestrianModelsTest, LimbsHangFromTheirJointsSoTheFeetTouchTheGroundAtRest) {
    const PedestrianModels::PedestrianParts parts = PedestrianModels::BuildPedestrianParts();
    for (const MeshData* limb : {&parts.leg, &parts.arm}) {
        ExpectSound(*limb, "limb");
        EXPECT_NEAR(limb->Bounds().max.y, 0.0f, 1e-5f) << "the joint is its top";
    }
    EXPECT_NEAR(parts.leg.Bounds().min.y, -PedestrianModels::kHip.y, 1e-5f);
    EXPECT_GT(parts.arm.Bounds().min.y + PedestrianModels::kShoulder.y, 0.1f) << "the hands clear the ground";
    EXPECT_GT(parts.torso.Bounds().min.y, 0.1f) << "the legs show below the body";
    const std::size_t triangles =
        parts.torso.TriangleCount() + 2 * parts.leg.TriangleCount() + 2 * parts.arm.TriangleCount();
    EXPECT_LT(triangles, 400u) << "a big lot has several walkers";
}

} // namespace
