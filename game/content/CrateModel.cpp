/*
 * Builds the crate's two meshes by adding coloured boxes to a ModelBuilder. The trim is placed
 * from kBodySize and kLidHeight, so it follows when those change. The body is laid out about the
 * centre of its base and the lid about its hinge, so the two join when the lid is placed at
 * Hinge().
 */
#include "game/content/CrateModel.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/ModelSpace.h"

namespace CrateModel {
namespace {

using ModelSpace::kDown;
using rr::ModelBuilder;
using rr::MeshLibrary::BevelledBox;
using rr::MeshLibrary::Box;

constexpr glm::vec4 kWood{0.80f, 0.50f, 0.24f, 1.0f};
constexpr glm::vec4 kWoodDark{0.62f, 0.36f, 0.17f, 1.0f};
constexpr glm::vec4 kIron{0.30f, 0.27f, 0.30f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.22f, 1.0f};
constexpr float kBand = 0.08f;
constexpr int kPlanks = 3;

} // namespace

glm::vec3 Hinge() {
    return {0.0f, kBodySize.y, -0.5f * kBodySize.z};
}

rr::MeshData BuildBody() {
    ModelBuilder body;
    body.Add(ModelBuilder::Placed(BevelledBox(kBodySize, 0.04f, 1, kWood),
                                  {.position = {0.0f, 0.5f * kBodySize.y, 0.0f}}, {kDown}));
    // Dark seams between the planks, front and back.
    for (int seam = 1; seam < kPlanks; ++seam) {
        // With three planks and a height of 0.72 the seams lie at 0.24 and 0.48.
        const float y = kBodySize.y * static_cast<float>(seam) / kPlanks;
        for (const float z : {0.5f, -0.5f}) {
            body.Add(Box({kBodySize.x - 0.02f, 0.02f, 0.02f}, kWoodDark),
                     {.position = {0.0f, y, z * kBodySize.z}});
        }
    }
    // Iron bands up the four corners and round the base.
    for (const float x : {0.5f, -0.5f}) {
        for (const float z : {0.5f, -0.5f}) {
            // The centres sit 0.02 inside the body's edges and a band is 0.08 wide, so its outer
            // sides stand 0.02 proud of the wood.
            body.Add(
                Box({kBand, kBodySize.y, kBand}, kIron),
                {.position = {x * (kBodySize.x - 0.04f), 0.5f * kBodySize.y, z * (kBodySize.z - 0.04f)}});
        }
    }
    // Reaches 0.01 beyond the wood, which keeps it behind the corner bands' outer sides.
    body.Add(ModelBuilder::Placed(Box({kBodySize.x + 0.02f, kBand, kBodySize.z + 0.02f}, kIron),
                                  {.position = {0.0f, 0.5f * kBand, 0.0f}}, {kDown}));
    body.Add(BevelledBox({0.2f, 0.22f, 0.06f}, 0.03f, 1, kGold),
             {.position = {0.0f, kBodySize.y - 0.12f, 0.5f * kBodySize.z + 0.02f}});
    return body.Build();
}

rr::MeshData BuildLid() {
    ModelBuilder lid;
    const float halfDepth = 0.5f * kBodySize.z;
    // Moved forward by half the depth so that the hinge, not the lid's middle, is at z = 0.
    lid.Add(BevelledBox({kBodySize.x + 0.04f, kLidHeight, kBodySize.z + 0.04f}, 0.08f, 2, kWood),
            {.position = {0.0f, 0.5f * kLidHeight, halfDepth}});
    for (const float x : {0.32f, -0.32f}) {
        lid.Add(Box({kBand, kLidHeight + 0.02f, kBodySize.z + 0.06f}, kIron),
                {.position = {x * kBodySize.x, 0.5f * kLidHeight, halfDepth}});
    }
    lid.Add(Box({kBodySize.x + 0.06f, kBand, kBand}, kIron),
            {.position = {0.0f, 0.5f * kBand, kBodySize.z + 0.01f}});
    // Hangs 0.02 below the lid's underside, so on a closed crate it overlaps the top of the body's
    // clasp.
    lid.Add(BevelledBox({0.24f, 0.14f, 0.06f}, 0.03f, 1, kGold),
            {.position = {0.0f, 0.05f, kBodySize.z + 0.04f}});
    return lid.Build();
}

} // namespace CrateModel
