/*
 * Builds the low-poly walkers and checks their size, colours, joints and triangle counts. One test
 * takes a look made up here, another takes the looks of the game's own styles, and both pass them
 * to the same builder and measure the mesh that comes back. A third checks the separate torso, leg
 * and arm meshes, whose origins have to agree with the hip and shoulder positions used to place
 * them.
 */
#include "game/content/PedestrianModels.h"

#include "game/content/PedestrianStyles.h"
#include "tests/engine/render/MeshChecks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace {

using PedestrianModels::PedestrianLook;

using rr::MeshData;
using rr::MeshVertex;

// Used as the body colour. Like the head and hair colours beside it, it has a channel of 0.2 or
// more, so none of the three is taken for the dark of the eyes.
constexpr glm::vec4 kBlue{0.2f, 0.3f, 0.9f, 1.0f};

TEST(PedestrianModelsTest, PedestrianStandsOnTheGroundFacingForward) {
    const PedestrianLook colours{kBlue, {1.0f, 0.8f, 0.7f, 1.0f}, {0.3f, 0.2f, 0.1f, 1.0f}};
    const MeshData person = PedestrianModels::BuildPedestrian(colours);
    ExpectSound(person, "pedestrian");
    const MeshData::Box bounds = person.Bounds();
    EXPECT_NEAR(bounds.min.y, 0.0f, 1e-5f);
    EXPECT_GT(bounds.max.y, 0.6f);
    EXPECT_LT(bounds.max.y, 0.8f);
    // The larger of width and depth is tested, so the walker fits whichever way it is turned by a
    // quarter.
    EXPECT_LT(std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z), 0.35f)
        << "fits between parked cars";
    EXPECT_TRUE(HasColour(person, colours.body));
    EXPECT_TRUE(HasColour(person, colours.head));
    EXPECT_TRUE(HasColour(person, colours.hair));
    for (const MeshVertex& vertex : person.vertices) {
        // Eyes are found by colour alone: a vertex counts when red, green and blue are all under
        // 0.2. The hair at 0.3, 0.2, 0.1 is not caught, because its red is too high.
        if (vertex.colour.r < 0.2f && vertex.colour.g < 0.2f && vertex.colour.b < 0.2f) {
            EXPECT_GT(vertex.position.z, 0.09f) << "the eyes are on the +z side";
        }
    }
}

// A limb is modelled with its joint at the origin, so that turning it swings it about that joint.
// Its top therefore lies at y = 0 and the rest hangs below.
TEST(PedestrianModelsTest, LimbsHangFromTheirJointsSoTheFeetTouchTheGroundAtRest) {
    const PedestrianModels::PedestrianParts parts = PedestrianModels::BuildPedestrianParts();
    for (const MeshData* limb : {&parts.leg, &parts.arm}) {
        ExpectSound(*limb, "limb");
        EXPECT_NEAR(limb->Bounds().max.y, 0.0f, 1e-5f) << "the joint is its top";
    }
    // Placed at the hip, the foot ends at kHip.y - kHip.y = 0, which is the ground. Changing the
    // leg's length or the hip's height alone breaks this.
    EXPECT_NEAR(parts.leg.Bounds().min.y, -PedestrianModels::kHip.y, 1e-5f);
    EXPECT_GT(parts.arm.Bounds().min.y + PedestrianModels::kShoulder.y, 0.1f) << "the hands clear the ground";
    EXPECT_GT(parts.torso.Bounds().min.y, 0.1f) << "the legs show below the body";
    // The leg and arm meshes each serve both sides, so they count twice in what one walker costs
    // to draw.
    const std::size_t triangles =
        parts.torso.TriangleCount() + 2 * parts.leg.TriangleCount() + 2 * parts.arm.TriangleCount();
    EXPECT_LT(triangles, 400u) << "a big lot has several walkers";
}

// Every character stands on the ground, fits between parked cars however
// it is dressed, stays cheap enough for a lot full of walkers and wears
// colours of its own.
TEST(PedestrianModelsTest, EveryCharacterIsSoundSlimLowPolyAndDressedInItsOwnColours) {
    std::set<std::tuple<float, float, float>> shirts;
    for (int style = 0; style < PedestrianStyles::kStyles; ++style) {
        const std::string name(PedestrianStyles::Name(style));
        const PedestrianLook& look = PedestrianStyles::Look(style);
        const MeshData person = PedestrianModels::BuildPedestrian(look);
        ExpectSound(person, name.c_str());
        const MeshData::Box bounds = person.Bounds();
        EXPECT_NEAR(bounds.min.y, 0.0f, 1e-5f) << name;
        EXPECT_GT(bounds.max.y, 0.6f) << name;
        // The limit is higher than the 0.8 of the plain walker to leave room for headwear, and the
        // depth limit below is a little wider too.
        EXPECT_LT(bounds.max.y, 0.95f) << name << ": a hat, not a tower";
        EXPECT_LT(bounds.max.x - bounds.min.x, 0.35f) << name;
        EXPECT_LT(bounds.max.z - bounds.min.z, 0.38f) << name;
        EXPECT_TRUE(HasColour(person, look.body)) << name;
        EXPECT_TRUE(HasColour(person, look.head)) << name;
        EXPECT_TRUE(HasColour(person, look.shoes)) << name;
        EXPECT_LT(person.TriangleCount(), 500u) << name << ": a big lot has several walkers";
        shirts.insert({look.body.r, look.body.g, look.body.b});
    }
    // The set drops equal colours, so the sizes match only if no two styles share a body colour.
    EXPECT_EQ(shirts.size(), static_cast<std::size_t>(PedestrianStyles::kStyles));
}

} // namespace
