/*
 * Turns a loaded level into a template tree of nodes with colliders, tags and gameplay components.
 * Build works out the ring's geometry once and passes it to the builders of pedestrians, road and
 * obstacles, while cars are placed from the level's own grid. Child positions are relative to the
 * root, which carries the level's position, yaw and scale. Meshes are added only on request, and
 * only to obstacles and the barrier, so the colliders are the same with and without them.
 */
#include "game/content/LevelBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Angles.h"
#include "game/content/LevelMeshes.h"
#include "game/content/ModelClips.h"
#include "game/traffic/BarrierControl.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/CarLengths.h"
#include "game/traffic/CheckCollide.h"
#include "game/traffic/CheckTurnRoad.h"
#include "game/traffic/ClipAnimator.h"
#include "game/traffic/ManMove.h"
#include "game/traffic/ObstacleVibrate.h"
#include "game/traffic/RoadControl.h"

#include <cassert>
#include <filesystem>
#include <string>

namespace {

rr::BoxCollider& AddBox(rr::TemplateNode& node, glm::vec3 size, glm::vec3 center, bool isTrigger) {
    auto& box = node.AddComponent<rr::BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = isTrigger;
    return box;
}

void AddMesh(rr::TemplateNode& node, LevelMeshes::Mesh mesh) {
    node.AddComponent<rr::MeshRenderer>().mesh = std::move(mesh);
}

glm::quat Yaw(float degrees) {
    return rr::Angles::EulerToQuat({0.0f, degrees, 0.0f});
}

void AddSensor(rr::TemplateNode& car, const char* name, CheckCollide::HitDirection side, glm::vec3 size,
               glm::vec3 center) {
    rr::TemplateNode& sensor = car.AddChild(name);
    sensor.AddComponent<CheckCollide>().hitDirection = side;
    AddBox(sensor, size, center, true);
}

// A car is a kinematic body with a trigger box and a Car Center child. Cars with the first
// controller also get four thin sensors along their edges; those with the second return before
// that step.
void BuildCar(rr::TemplateNode& cars, const LevelFile& level, const LevelCar& car, std::size_t index) {
    rr::TemplateNode& node = cars.AddChild(std::to_string(index));
    node.tag = "Car";
    node.localPosition = LevelBuilder::CarPosition(level, car);
    node.localRotation = Yaw(static_cast<float>(car.heading));
    const glm::vec3 size = LevelBuilder::CarSize(car.length);
    if (car.controller == CarControllerKind::Second) {
        // The second controller tells lengths by triggers one unit wide.
        auto& controller = node.AddComponent<CarControler0>();
        controller.speed = CarControler::DEFAULT_SPEED;
    } else {
        node.AddComponent<CarControler>();
    }
    auto& body = node.AddComponent<rr::Rigidbody>();
    // Kinematic and without gravity, so the car moves only where code puts it and no force or
    // contact pushes it.
    body.isKinematic = true;
    body.useGravity = false;
    const glm::vec3 trigger =
        car.controller == CarControllerKind::Second ? glm::vec3{1.0f, size.y, size.z} : size;
    AddBox(node, trigger, LevelBuilder::kCarCenter, true);

    rr::TemplateNode& center = node.AddChild("Center");
    center.tag = "Car Center";
    AddBox(center, LevelBuilder::kCenterSensorSize, LevelBuilder::kCarCenter, true);

    if (car.controller == CarControllerKind::Second) {
        return;
    }
    // Side sensors lie inside the car's own footprint, so a neighbour at rest
    // in the next lane never touches them.
    const float t = LevelBuilder::kSideSensorThickness;
    // With a car 2 wide and 4 long and t = 0.1, the right sensor is centred at x = 0.95, so its
    // outer face is flush with the car's side at 1, and it spans z from -1.9 to 1.9. The front
    // sensor takes z from 1.9 to 2 and x from -0.9 to 0.9, so the two don't overlap at the corner.
    const float halfWidth = size.x * 0.5f;
    const float halfLength = size.z * 0.5f;
    const float y = LevelBuilder::kCarCenter.y;
    using Side = CheckCollide::HitDirection;
    AddSensor(node, "Sensor Right", Side::Right, {t, size.y, size.z - 2.0f * t},
              {halfWidth - t * 0.5f, y, 0.0f});
    AddSensor(node, "Sensor Left", Side::Left, {t, size.y, size.z - 2.0f * t},
              {-halfWidth + t * 0.5f, y, 0.0f});
    AddSensor(node, "Sensor Front", Side::Front, {size.x - 2.0f * t, size.y, t},
              {0.0f, y, halfLength - t * 0.5f});
    AddSensor(node, "Sensor Back", Side::Back, {size.x - 2.0f * t, size.y, t},
              {0.0f, y, -halfLength + t * 0.5f});
}

void BuildPedestrian(rr::TemplateNode& human, const RingGeometry& ring, const LevelPedestrian& man,
                     std::size_t index) {
    rr::TemplateNode& node = human.AddChild(std::to_string(index));
    node.tag = "Man";
    node.localPosition = ring.CellCenter(static_cast<float>(man.column), static_cast<float>(man.row));
    auto& move = node.AddComponent<ManMove>();
    for (const LevelLeg& leg : man.legs) {
        // The second flag is the opposite of the first, so exactly one axis is set for each leg.
        move.routines.push_back({leg.alongX, !leg.alongX, leg.distance});
    }
    const glm::vec3 size = LevelBuilder::kPedestrianSize;
    // Raised by half its height so that the box stands on the ground instead of being centred in
    // it; obstacles do the same. Unlike the car's boxes, it is solid.
    AddBox(node, size, {0.0f, size.y * 0.5f, 0.0f}, false);
}

void BuildObstacle(rr::TemplateNode& obstacles, const RingGeometry& ring, const LevelObstacle& obstacle,
                   std::size_t index, bool withVisuals) {
    rr::TemplateNode& node = obstacles.AddChild(std::to_string(index));
    node.tag = "Obstacle";
    node.localPosition =
        ring.CellCenter(static_cast<float>(obstacle.column), static_cast<float>(obstacle.row));
    node.AddComponent<ObstacleVibrate>();
    const glm::vec3 size = LevelBuilder::kObstacleSize;
    AddBox(node, size, {0.0f, size.y * 0.5f, 0.0f}, false);
    // The mesh goes on a child of its own, so the collider and the vibration stay on the tagged
    // node whether or not there is anything to draw.
    if (withVisuals) {
        AddMesh(node.AddChild("Model"), LevelMeshes::Obstacle(obstacle.kind));
    }
}

// Lays out the four road pieces, the turn triggers and the barrier. Road and turn nodes stand at
// their box's centre, so those colliders need no offset.
void BuildRing(rr::TemplateNode& root, const RingGeometry& ring, bool withVisuals) {
    rr::TemplateNode& road = root.AddChild("Road");
    for (int index = 0; index < 4; ++index) {
        rr::TemplateNode& piece = road.AddChild("Piece " + std::to_string(index));
        piece.localPosition = ring.pieces[index].center;
        piece.AddComponent<RoadControl>().index = index;
        AddBox(piece, ring.pieces[index].size, glm::vec3{0.0f}, true);
    }
    rr::TemplateNode& joins = root.AddChild("Joins");
    for (const RingZone& zone : ring.zones) {
        rr::TemplateNode& node =
            joins.AddChild("Join " + std::to_string(zone.side) + "-" + std::to_string(zone.lane));
        node.tag = "Turn";
        node.localPosition = zone.box.center;
        node.AddComponent<CheckTurnRoad>();
        AddBox(node, zone.box.size, glm::vec3{0.0f}, true);
    }
    rr::TemplateNode& barrier = root.AddChild("Barrier");
    barrier.localPosition = ring.barrierPosition;
    barrier.AddComponent<BarrierControl>();
    // Only the height is offset, because the node's own position already supplies x and z.
    AddBox(barrier, ring.barrier.size, {0.0f, ring.barrier.center.y, 0.0f}, true);
    // The post stands on the road's inner side; the arm reaches across the lane.
    rr::TemplateNode& post = barrier.AddChild("Post");
    post.localPosition = {0.0f, 0.0f, RingGeometry::kLaneWidth * 0.5f + 0.35f};
    // The arm is the pivot at the post's top; its pole lifts about it.
    rr::TemplateNode& arm = barrier.AddChild("Arm");
    arm.localPosition = {0.0f, 0.9f, RingGeometry::kLaneWidth * 0.5f + 0.35f};
    arm.localRotation = Yaw(180.0f);
    arm.AddComponent<ClipAnimator>().clips = ModelClips::Barrier();
    rr::TemplateNode& pole = arm.AddChild("Pole");
    if (withVisuals) {
        AddMesh(post, LevelMeshes::BarrierPost());
        AddMesh(pole, LevelMeshes::BarrierArm());
    }
}

} // namespace

// Passes the enum's number on, so its values have to match what CarLengths expects.
glm::vec3 LevelBuilder::CarSize(CarLength length) {
    return CarLengths::Trigger(static_cast<int>(length));
}

// Converts grid cells to a position centred on the lot. The car's position is its lowest cell
// whichever way it faces, so half of the remaining cells is added to reach its middle. In a lot of
// 6 by 6, a two-cell car along x at position 1 in lane 0 has its middle at 1.5, so x = 1.5 - 2.5 =
// -1 and z = 0 - 2.5 = -2.5.
glm::vec3 LevelBuilder::CarPosition(const LevelFile& level, const LevelCar& car) {
    const float middle =
        static_cast<float>(car.position) + static_cast<float>(CarCells(car.length) - 1) * 0.5f;
    const float lane = static_cast<float>(car.lane);
    const float columns = static_cast<float>(level.columns);
    const float rows = static_cast<float>(level.rows);
    if (HeadingAlongX(car.heading)) {
        return {middle - (columns - 1.0f) * 0.5f, 0.0f, lane - (rows - 1.0f) * 0.5f};
    }
    return {lane - (columns - 1.0f) * 0.5f, 0.0f, middle - (rows - 1.0f) * 0.5f};
}

rr::Template LevelBuilder::Build(const LevelFile& level, bool withVisuals) {
    // The lot's size name has to be one FindLotSize knows; with NDEBUG this check is gone.
    assert(FindLotSize(level.size) != nullptr &&
           "LevelBuilder::Build: load the level through LoadLevelFile first");
    const RingGeometry ring = RingGeometry::ForLot(level.columns, level.rows);
    // The root is named after the file without folder or extension, so levels/12.json becomes 12.
    // A level with no source is called Level.
    rr::TemplateNode root(level.source.empty() ? std::string("Level")
                                               : std::filesystem::path(level.source).stem().string());
    root.localPosition = level.position;
    root.localRotation = Yaw(level.yaw);
    root.localScale = glm::vec3(level.scale);

    rr::TemplateNode& map = root.AddChild(level.size);
    // Gets no children here, with or without visuals.
    map.AddChild("Decorations");

    rr::TemplateNode& cars = root.AddChild("Cars");
    // Makes room for every car up front, so the list needn't regrow while it is filled.
    cars.children.reserve(level.cars.size());
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        BuildCar(cars, level, level.cars[i], i);
    }
    rr::TemplateNode& human = root.AddChild("Human");
    for (std::size_t i = 0; i < level.pedestrians.size(); ++i) {
        BuildPedestrian(human, ring, level.pedestrians[i], i);
    }
    BuildRing(root, ring, withVisuals);
    rr::TemplateNode& obstacles = root.AddChild("Obstacles");
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        BuildObstacle(obstacles, ring, level.obstacles[i], i, withVisuals);
    }
    // Moved, so the finished tree is handed over rather than copied.
    return rr::Template(std::move(root));
}
