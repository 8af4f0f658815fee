/*
 * Builds level templates from a parsed fixture and inspects the resulting node tree without
 * running the game. Nodes are looked up by path, such as "Cars/0", and their tags, components and
 * collider boxes are compared with values worked out from the 5x6 lot. Most tests pass false to
 * the builder to leave out the visuals; the last one builds both ways and checks that meshes are
 * shared. Positions are in the level's own space, before the root's scale and offset apply.
 */
#include "game/content/LevelBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Angles.h"
#include "game/traffic/BarrierControl.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/CheckCollide.h"
#include "game/traffic/CheckTurnRoad.h"
#include "game/traffic/ManMove.h"
#include "game/traffic/ObstacleVibrate.h"
#include "game/traffic/RoadControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Names the node in the failure message, since many nodes are examined in loops. The result refers
// to the component itself, so the template has to stay alive while it is used.
const rr::BoxCollider& Box(const rr::TemplateNode& node) {
    const rr::BoxCollider* box = node.FindComponent<rr::BoxCollider>();
    EXPECT_NE(box, nullptr) << node.name << " has no BoxCollider";
    return *box;
}

// Keeps the order of the children, so comparing the result with a list checks the order as well as
// the names.
std::vector<std::string> ChildNames(const rr::TemplateNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children) {
        names.push_back(child->name);
    }
    return names;
}

// A 5x6 lot with one car of each length, a second-controller car, an
// obstacle and a pedestrian.
LevelFile Fixture() {
    // The parser refuses overlaps, so the pieces have to fit together. Cars cover column 0 rows
    // 0-1, row 5 columns 1-3, column 4 rows 1-4, and row 0 columns 2-3. That leaves cell (2, 2)
    // free for the barrel and row 3 free for the pedestrian, who walks from column 1 to column 3
    // and back. The legs have to add up to zero.
    return ParseLevelJson(
        R"({"id": 7, "size": "5x6", "transform": {"position": [0, 0, 1], "yaw": 0, "scale": 0.8},
        "cars": [{"length": "short", "heading": 0, "lane": 0, "position": 0},
                 {"length": "medium", "heading": 90, "lane": 5, "position": 1},
                 {"length": "long", "heading": 180, "lane": 4, "position": 1},
                 {"length": "short", "heading": 270, "lane": 0, "position": 2, "controller": "CarControler0"}],
        "obstacles": [{"cell": [2, 2], "kind": "barrel"}],
        "pedestrians": [{"cell": [1, 3], "legs": [{"axis": "x", "distance": 2}, {"axis": "x", "distance": -2}]}]})",
        "assets/levels/level_007.json");
}

TEST(LevelBuilder, TemplateHasTheShapeTheLevelFlowExpects) {
    const rr::Template level = LevelBuilder::Build(Fixture(), false);
    const rr::TemplateNode& root = level.Root();
    EXPECT_EQ(root.name, "level_007");
    EXPECT_EQ(root.localScale, glm::vec3(0.8f));
    EXPECT_EQ(root.localPosition, glm::vec3(0.0f, 0.0f, 1.0f));
    // The list must match in full, so a new, missing or moved child of the root fails here. Ground
    // is present although this build has no visuals: the flag decides what the node carries, not
    // whether it exists.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"5x6", "Cars", "Human", "Road", "Joins", "Barrier",
                                                          "Obstacles", "Ground"}));
    ASSERT_NE(root.Find("5x6/Decorations"), nullptr);
    // Cars are named by their index in the file, which is how the other tests find a particular
    // one.
    EXPECT_EQ(ChildNames(*root.Find("Cars")), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(LevelBuilder, CarsCarryTheirControllerBodyTriggerCenterAndSensors) {
    const LevelFile file = Fixture();
    const rr::Template level = LevelBuilder::Build(file, false);
    struct Expected {
        const char* name;
        glm::vec3 size;
        float yaw;
    };
    // The sizes stay below the whole cells each car occupies: a short car covers 2 cells and is
    // 1.7 long, a medium one 3 and 2.2, a long one 4 and 3.0. Car 3 is missing here because its
    // controller needs another trigger width; it is checked after the loop.
    const std::vector<Expected> cars{
        {"0", {0.9f, 1.0f, 1.7f}, 0.0f}, {"1", {0.9f, 1.0f, 2.2f}, 90.0f}, {"2", {0.9f, 1.0f, 3.0f}, 180.0f}};
    for (const Expected& expected : cars) {
        SCOPED_TRACE(expected.name);
        const rr::TemplateNode& car = *level.Root().Find(std::string("Cars/") + expected.name);
        EXPECT_EQ(car.tag, "Car");
        EXPECT_NE(car.FindComponent<CarControler>(), nullptr);
        const rr::Rigidbody* body = car.FindComponent<rr::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        EXPECT_TRUE(Box(car).isTrigger);
        EXPECT_EQ(Box(car).size, expected.size);
        EXPECT_EQ(Box(car).center, glm::vec3(0.0f, 0.5f, 0.0f));
        // The heading has been turned into a quaternion and back, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(rr::Angles::QuatToEuler(car.localRotation).y, expected.yaw, 1e-3f);

        const rr::TemplateNode* center = car.Find("Center");
        ASSERT_NE(center, nullptr);
        EXPECT_EQ(center->tag, "Car Center");
        EXPECT_TRUE(Box(*center).isTrigger);

        // Four sensors, one per side, each inside the car's footprint.
        int sides = 0;
        for (const auto& child : car.children) {
            const CheckCollide* sensor = child->FindComponent<CheckCollide>();
            // Children without a sensor, such as Center, are passed over; the count after the loop
            // catches a sensor that is missing.
            if (sensor == nullptr) {
                continue;
            }
            ++sides;
            EXPECT_NE(child->tag, "Car") << "a sensor tagged Car would bump like a second car";
            const rr::BoxCollider& box = Box(*child);
            EXPECT_TRUE(box.isTrigger);
            const glm::vec3 low = box.center - box.size * 0.5f;
            const glm::vec3 high = box.center + box.size * 0.5f;
            // The footprint is x and z only, so height is not compared. For the short car the
            // limits are 0.45 to each side and 0.85 to front and back; the 1e-5 allows for
            // rounding when a sensor touches the limit.
            EXPECT_GE(low.x, -expected.size.x * 0.5f - 1e-5f);
            EXPECT_LE(high.x, expected.size.x * 0.5f + 1e-5f);
            EXPECT_GE(low.z, -expected.size.z * 0.5f - 1e-5f);
            EXPECT_LE(high.z, expected.size.z * 0.5f + 1e-5f);
            // The side is worked out from where the box lies, independently of the direction
            // stored in the sensor. Any x offset makes it a left or right sensor, so the front and
            // back ones must sit at exactly x = 0; only then does the sign of z decide.
            const bool sideways = box.center.x != 0.0f;
            const bool right = box.center.x > 0.0f;
            const bool front = box.center.z > 0.0f;
            const auto want =
                sideways ? (right ? CheckCollide::HitDirection::Right : CheckCollide::HitDirection::Left)
                         : (front ? CheckCollide::HitDirection::Front : CheckCollide::HitDirection::Back);
            EXPECT_EQ(sensor->hitDirection, want) << child->name;
        }
        EXPECT_EQ(sides, 4);
    }
    // The second controller recognises lengths by one-unit-wide triggers.
    const rr::TemplateNode& second = *level.Root().Find("Cars/3");
    // A car gets one controller or the other, so the first kind must be absent and not merely
    // unused.
    EXPECT_EQ(second.FindComponent<CarControler>(), nullptr);
    ASSERT_NE(second.FindComponent<CarControler0>(), nullptr);
    EXPECT_GT(second.FindComponent<CarControler0>()->speed, 0.0f);
    EXPECT_EQ(Box(second).size, glm::vec3(1.0f, 1.0f, 1.7f));
}

TEST(LevelBuilder, CarsRestOnTheirCells) {
    const LevelFile file = Fixture();
    // 5 columns, 6 rows: cell (i, j) centres at x = i - 2, z = j - 2.5.
    EXPECT_EQ(LevelBuilder::CarPosition(file, file.cars[0]),
              glm::vec3(-2.0f, 0.0f, -2.0f)); // column 0, rows 0-1
    EXPECT_EQ(LevelBuilder::CarPosition(file, file.cars[1]),
              glm::vec3(0.0f, 0.0f, 2.5f)); // row 5, columns 1-3
    EXPECT_EQ(LevelBuilder::CarPosition(file, file.cars[2]),
              glm::vec3(2.0f, 0.0f, 0.0f)); // column 4, rows 1-4
}

TEST(LevelBuilder, PedestriansObstaclesAndBarrierAreTaggedAndSet) {
    const rr::Template level = LevelBuilder::Build(Fixture(), false);
    const rr::TemplateNode& man = *level.Root().Find("Human/0");
    EXPECT_EQ(man.tag, "Man");
    const ManMove* move = man.FindComponent<ManMove>();
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->routines.size(), 2u);
    // The file's axis "x" becomes a pair of flags, of which just one is set. The sign of the
    // distance carries the direction, so the way back is the same axis with -2.
    EXPECT_TRUE(move->routines[0].moveX);
    EXPECT_FALSE(move->routines[0].moveZ);
    EXPECT_EQ(move->routines[0].distance, 2.0f);
    EXPECT_EQ(move->routines[1].distance, -2.0f);
    // Unlike the cars, the sensors and the barrier, the pedestrian has a solid collider.
    EXPECT_FALSE(Box(man).isTrigger);
    // Cell (1, 3) on the 5x6 lot: x = 1 - 2 = -1 and z = 3 - 2.5 = 0.5.
    EXPECT_EQ(man.localPosition, glm::vec3(-1.0f, 0.0f, 0.5f));

    const rr::TemplateNode& obstacle = *level.Root().Find("Obstacles/0");
    EXPECT_EQ(obstacle.tag, "Obstacle");
    EXPECT_NE(obstacle.FindComponent<ObstacleVibrate>(), nullptr);
    EXPECT_EQ(Box(obstacle).size, LevelBuilder::kObstacleSize);

    const rr::TemplateNode& barrier = *level.Root().Find("Barrier");
    EXPECT_NE(barrier.FindComponent<BarrierControl>(), nullptr);
    EXPECT_TRUE(Box(barrier).isTrigger);
    ASSERT_NE(barrier.Find("Arm"), nullptr);
}

TEST(LevelBuilder, RoadPiecesAreNumberedClockwiseWithStripsOverlappingAtCorners) {
    const LevelFile file = Fixture();
    const rr::Template level = LevelBuilder::Build(file, false);
    const rr::TemplateNode& road = *level.Root().Find("Road");
    ASSERT_EQ(road.children.size(), 4u);
    // Half the lot's width and depth: 5 / 2 and 6 / 2. The lot is centred on the origin, so its
    // edges lie at plus and minus these values.
    const float hw = 2.5f;
    const float hd = 3.0f;
    // Piece k's strip lies beyond this edge: left, top, right, bottom.
    const std::vector<glm::vec2> outward{{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const rr::TemplateNode& piece = *road.children[k];
        ASSERT_NE(piece.FindComponent<RoadControl>(), nullptr);
        EXPECT_EQ(piece.FindComponent<RoadControl>()->index, k);
        const rr::BoxCollider& box = Box(piece);
        EXPECT_TRUE(box.isTrigger);
        const glm::vec3 low = piece.localPosition + box.center - box.size * 0.5f;
        const glm::vec3 high = piece.localPosition + box.center + box.size * 0.5f;
        // Starts exactly at the edge line and covers the lane one turn radius out.
        const glm::vec2 dir = outward[k];
        const float edge = dir.x != 0.0f ? hw : hd;
        const float lane = edge + RingGeometry::kTurnRadius;
        if (dir.x != 0.0f) {
            // The inner face is the high side for the left strip and the low side for the right
            // one. With dir.x = -1 the expected line is x = -2.5, with dir.x = 1 it is 2.5.
            EXPECT_FLOAT_EQ(dir.x < 0 ? high.x : low.x, dir.x * edge);
            // Being wider than the lane line by more than half a unit keeps a car on the lane well
            // within the strip, not on its border.
            EXPECT_GT(dir.x < 0 ? -low.x : high.x, lane + 0.5f);
            // Past both corners, across the neighbouring lanes.
            EXPECT_LT(low.z, -hd - RingGeometry::kTurnRadius - 0.5f);
            EXPECT_GT(high.z, hd + RingGeometry::kTurnRadius + 0.5f);
        } else {
            EXPECT_FLOAT_EQ(dir.y < 0 ? high.z : low.z, dir.y * edge);
            EXPECT_GT(dir.y < 0 ? -low.z : high.z, lane + 0.5f);
            EXPECT_LT(low.x, -hw - RingGeometry::kTurnRadius - 0.5f);
            EXPECT_GT(high.x, hw + RingGeometry::kTurnRadius + 0.5f);
        }
    }
    // The barrier stands on lane 3's line beyond piece 0's strip.
    const rr::TemplateNode& barrier = *level.Root().Find("Barrier");
    EXPECT_FLOAT_EQ(barrier.localPosition.z, -hd - RingGeometry::kTurnRadius);
    // Compares the barrier's inner face with the outer face of the left strip: the two must not
    // even touch, so a car can be on the strip without being in the barrier's trigger.
    EXPECT_LT(barrier.localPosition.x + Box(barrier).size.x * 0.5f, -hw - RingGeometry::kStripDepth);
}

TEST(LevelBuilder, EveryLotLaneMeetsARoadJoinZone) {
    const rr::Template level = LevelBuilder::Build(Fixture(), false);
    const rr::TemplateNode& joins = *level.Root().Find("Joins");
    // Each of the 5 columns and 6 rows reaches the road at both ends, which makes 22 zones for
    // this lot.
    EXPECT_EQ(joins.children.size(), static_cast<std::size_t>(2 * (5 + 6)));
    for (const auto& zone : joins.children) {
        EXPECT_EQ(zone->tag, "Turn");
        EXPECT_NE(zone->FindComponent<CheckTurnRoad>(), nullptr);
        EXPECT_TRUE(Box(*zone).isTrigger);
    }
}

TEST(LevelBuilder, VisualsAreOptionalAndSharedBetweenBuilds) {
    const LevelFile file = Fixture();
    const rr::Template bare = LevelBuilder::Build(file, false);
    EXPECT_EQ(bare.Root().Find("5x6/Lot"), nullptr);
    // With the flag left out, the builder adds the visuals.
    const rr::Template a = LevelBuilder::Build(file);
    const rr::Template b = LevelBuilder::Build(file);
    ASSERT_NE(a.Root().Find("5x6/Lot"), nullptr);
    const rr::MeshRenderer* lotA = a.Root().Find("5x6/Lot")->FindComponent<rr::MeshRenderer>();
    const rr::MeshRenderer* lotB = b.Root().Find("5x6/Lot")->FindComponent<rr::MeshRenderer>();
    ASSERT_NE(lotA, nullptr);
    ASSERT_NE(lotB, nullptr);
    ASSERT_NE(lotA->mesh, nullptr);
    // This compares which mesh object is used, not its contents; two equal copies would fail.
    EXPECT_EQ(lotA->mesh, lotB->mesh) << "every build of a lot size draws the same mesh";
    EXPECT_NE(a.Root().Find("Ground")->FindComponent<rr::MeshRenderer>(), nullptr);
}

} // namespace
