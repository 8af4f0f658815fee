/*
 * Checks the scenery built for each lot class and skin, partly through the game's level flow and
 * partly on the bare templates. The fixture fills the object pool with the real environments,
 * builds levels and looks up the nodes by name. The other tests walk a template's nodes with
 * EachRenderer and examine the meshes: where their vertices stand, whether they cast shadows, how
 * many triangles they add up to and whether they are shared. KeepClear describes the ground that
 * must stay free.
 */
#include "game/content/EnvironmentBuilder.h"

#include "engine/render/MeshRenderer.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelFile.h"
#include "game/content/RingGeometry.h"
#include "game/content/SkinCatalogue.h"
#include "game/core/LotSize.h"
#include "tests/game/traffic/TrafficFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns the first mesh renderer of the node, or nullptr if it has none. The pointer belongs to
// the node's template and is valid while that lives.
const rr::MeshRenderer* Renderer(const rr::TemplateNode& node) {
    for (const auto& component : node.components) {
        if (auto* renderer = dynamic_cast<const rr::MeshRenderer*>(component.get())) {
            return renderer;
        }
    }
    return nullptr;
}

// Every renderer at or below node, with its path from the template's root.
void EachRenderer(const rr::TemplateNode& node, const std::string& path,
                  const std::function<void(const std::string&, const rr::MeshRenderer&)>& visit) {
    // A node without a renderer is passed over, but its children are still visited.
    if (const rr::MeshRenderer* renderer = Renderer(node)) {
        visit(path, *renderer);
    }
    for (const auto& child : node.children) {
        // The root's name is left out: from an empty path a child is just "Scenery", while a child
        // of that becomes "Scenery/" and its own name.
        EachRenderer(*child, path.empty() ? child->name : path + "/" + child->name, visit);
    }
}

std::string LevelJson(const LotSize& lot) {
    return std::string(R"({"id": 1, "size": ")") + std::string(lot.name) +
           R"(", "transform": {"position": [0, 0, 0], "yaw": 0, "scale": 0.8},
           "cars": [{"length": "short", "heading": 0, "lane": 0, "position": 0}], "obstacles": [],
           "pedestrians": []})";
}

// The level flow dressing real levels of every lot size with the real
// environments, as a level start and a skin bought mid-level do.
class EnvironmentDressingTest : public traffic_test::TrafficFixture {
protected:
    EnvironmentDressingTest() {
        rr::GameObject& catalogue = *loop.GetScene().Find("Catalogue");
        // Switched off while the lists are replaced and on again when they are complete, so
        // activation finds the full table.
        catalogue.SetActive(false);
        auto& pool = *catalogue.GetComponent<ObjectPooling>();
        // Drops the fixture's environments and leaves one empty list for each lot class.
        pool.envis.assign(SkinCatalogue::kLotClasses, {});
        for (int lotClass = 0; lotClass < SkinCatalogue::kLotClasses; ++lotClass) {
            for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
                // Appended in skin order, so a skin's number is also its index in the list.
                pool.envis[lotClass].envis.emplace_back(SkinCatalogue::Environment(lotClass, skin));
            }
        }
        catalogue.SetActive(true);
    }
};

TEST_F(EnvironmentDressingTest, EveryThemeOnEveryLotSizeCarriesTheNamesTheLevelFlowLooksFor) {
    for (const LotSize& lot : kLotSizes) {
        const LevelFile file = ParseLevelJson(LevelJson(lot), "assets/levels/level_001.json");
        for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
            // Odd skins with the Halloween decorations on, even ones without.
            const bool halloween = skin % 2 == 1;
            SCOPED_TRACE(std::string(lot.name) + " skin " + std::to_string(skin));
            // Both settings are stored before the level is built, because the build dresses the
            // level by them.
            prefs.SetInt("ENVI", skin);
            prefs.SetInt("EVENT_DECORATION", halloween ? 1 : 0);
            ASSERT_TRUE(gm->BuildLevel(LevelBuilder::Build(file)));
            rr::Transform* decorations =
                gm->curLevel->GetTransform().Find(std::string(lot.name) + "/Decorations");
            ASSERT_NE(decorations, nullptr);
            // The decorations found by path and the object the manager reports must be one and the
            // same.
            EXPECT_EQ(gm->GetEnvi(), &decorations->GetGameObject());
            for (const char* part : {"Ground", "Lot", "Road", "Scenery"}) {
                rr::Transform* node = decorations->Find(part);
                ASSERT_NE(node, nullptr) << part;
                const auto* renderer = node->GetGameObject().GetComponent<rr::MeshRenderer>();
                ASSERT_NE(renderer, nullptr) << part;
                EXPECT_GT(renderer->mesh->TriangleCount(), 0u) << part;
            }
            ASSERT_TRUE(gm->eventDeco);
            // The group has to exist with the event off as well; the setting changes whether it is
            // active, not whether it is there.
            rr::Transform* pumpkins = gm->eventDeco->GetTransform().Find("Halloween");
            ASSERT_NE(pumpkins, nullptr);
            EXPECT_EQ(&gm->eventDeco->GetTransform().GetChild(0), pumpkins)
                << "Halloween is seasonal group 1";
            EXPECT_EQ(pumpkins->GetGameObject().ActiveInHierarchy(), halloween);
        }
    }
}

// Where nothing drawn round the ring may stand: the asphalt of the ring and
// of the exit road, and the barrier's booth beside it.
struct KeepClear {
    RingGeometry ring;
    // How far the asphalt reaches beyond the half width and half depth: the turn radius, half a
    // lane and 0.2 to spare.
    float outer;

    explicit KeepClear(const LotSize& lot)
        : ring(RingGeometry::ForLot(lot.columns, lot.rows)),
          outer(RingGeometry::kTurnRadius + RingGeometry::kLaneWidth * 0.5f + 0.2f) {}

    // What the point is on, or nullptr when it is clear.
    const char* Blocks(glm::vec3 p) const {
        // Height plays no part, so something hanging over the road counts as standing on it.
        const float hw = ring.halfWidth;
        const float hd = ring.halfDepth;
        // Inside the outer rectangle but outside the inner one, with the corners taken as square.
        // If hw were 5 and outer 2, a point at z = 0 would be blocked at x = 6 and clear at x = 4
        // or x = 7.5.
        const bool onRing = std::abs(p.x) < hw + outer && std::abs(p.z) < hd + outer &&
                            (std::abs(p.x) > hw || std::abs(p.z) > hd);
        if (onRing) {
            return "the ring road";
        }
        const float exitZ = ring.LaneLine(3);
        // The exit leaves on the -x side. The extra 0.01 overlaps the ring's edge, so no point
        // falls between the two areas.
        if (p.x < -hw - outer + 0.01f && p.x > -hw - RingGeometry::kExitLength &&
            std::abs(p.z - exitZ) < 0.8f) {
            return "the exit road";
        }
        // The booth's centre is offset from the barrier; the area kept free round it is 0.9 by
        // 0.8.
        const glm::vec3 booth = ring.barrierPosition + glm::vec3{0.05f, 0.0f, 1.78f};
        if (std::abs(p.x - booth.x) < 0.45f && std::abs(p.z - booth.z) < 0.4f) {
            return "the barrier's booth";
        }
        return nullptr;
    }
};

TEST(EnvironmentBuilder, PropsAndSeasonalDecorationsStandClearOfTheRoadTheExitAndTheBooth) {
    for (int lotClass = 0; lotClass < SkinCatalogue::kLotClasses; ++lotClass) {
        const LotSize& lot = kLotSizes[lotClass];
        const KeepClear clear(lot);
        for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
            const rr::Template envi = EnvironmentBuilder::Build(lotClass, skin);
            for (const char* group : {"Scenery", "Event"}) {
                // Starting the path with the group's name makes a failure say which group the prop
                // belongs to.
                EachRenderer(*envi.Root().Find(group), group,
                             [&](const std::string& path, const rr::MeshRenderer& r) {
                                 // Counted over the whole mesh, so a misplaced prop gives one
                                 // failure rather than one for each vertex.
                                 int blocked = 0;
                                 const char* what = nullptr;
                                 // Positions are used as stored, with no node transform applied,
                                 // so the props' meshes have to be laid out in the environment's
                                 // own coordinates.
                                 for (const rr::MeshVertex& vertex : r.mesh->vertices) {
                                     if (const char* on = clear.Blocks(vertex.position)) {
                                         ++blocked;
                                         what = on;
                                     }
                                 }
                                 EXPECT_EQ(blocked, 0) << lot.name << " skin " << skin << " " << path
                                                       << " stands on " << (what ? what : "");
                             });
            }
        }
    }
}

TEST(EnvironmentBuilder, NothingButTheCarsAndTheBarrierCastsIntoTheSunsMap) {
    // The shadow map is fitted to its casters: scenery far out in it would
    // blur the cars' shadows, the ones that matter.
    for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
        // Class 6 is the 15x25 lot, the biggest.
        const rr::Template envi = EnvironmentBuilder::Build(6, skin);
        EachRenderer(envi.Root(), "", [&](const std::string& path, const rr::MeshRenderer& renderer) {
            EXPECT_FALSE(renderer.castShadows) << skin << " " << path;
        });
    }
}

TEST(EnvironmentBuilder, TheBiggestLotStaysWithinItsTriangleBudget) {
    // The software rasteriser draws the 15x25 lot with its 45 cars at 60
    // frames a second only while the scenery stays this light.
    constexpr std::size_t kBudget = 60000;
    for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
        const rr::Template envi = EnvironmentBuilder::Build(6, skin);
        std::size_t triangles = 0;
        // Counts everything in the template, seasonal decorations included, whether or not they
        // would be shown.
        EachRenderer(envi.Root(), "", [&](const std::string&, const rr::MeshRenderer& renderer) {
            triangles += renderer.mesh->TriangleCount();
        });
        EXPECT_LE(triangles, kBudget) << "skin " << skin;
    }
}

TEST(EnvironmentBuilder, ClonesOfOneLotAndThemeShareTheirMeshesAndOtherThemesDoNot) {
    // Has to stay alive while the second is built, since the sharing depends on a template holding
    // the meshes.
    const rr::Template first = EnvironmentBuilder::Build(3, 4);
    const rr::Template second = EnvironmentBuilder::Build(3, 4);
    // Same lot class, next skin: the theme alone must be enough for separate meshes.
    const rr::Template other = EnvironmentBuilder::Build(3, 5);
    for (const char* part : {"Ground", "Lot", "Road", "Scenery"}) {
        const auto mesh = [part](const rr::Template& envi) {
            return Renderer(*envi.Root().Find(part))->mesh;
        };
        // Compares the mesh pointers, not their contents, so a rebuilt but identical mesh would
        // fail.
        EXPECT_EQ(mesh(first), mesh(second)) << part << " is built once while a template holds it";
        EXPECT_NE(mesh(first), mesh(other)) << part;
    }
}

} // namespace
