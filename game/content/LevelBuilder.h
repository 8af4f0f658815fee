#pragma once

#include "engine/scene/Template.h"
#include "game/content/LevelFile.h"
#include "game/content/RingGeometry.h"

#include <glm/glm.hpp>

// Turns a level file into the level template the level flow instantiates.
//
// Shape of the template (root named after the file, e.g. "level_012", with the
// file's position, yaw and scale):
//   <size>            the map node, first child, named "3x3" … "15x25"
//     Decorations     anchor the environment skin replaces at run time: the
//                     ground, the lot's surface, the drawn road and the
//                     scenery are the environment's (EnvironmentBuilder)
//   Cars              children "0", "1", …: tag "Car", CarControler (or
//                     CarControler0), kinematic Rigidbody without gravity,
//                     trigger BoxCollider of the car's length, child "Center"
//                     (tag "Car Center", small trigger) and side sensors
//                     "Sensor Right/Left/Back/Front" (CheckCollide)
//   Human             children "0", …: tag "Man", ManMove with its legs, a
//                     solid box volume
//   Road              children "Piece 0" … "Piece 3": RoadControl, trigger strip
//   Joins             road-join zones "Join S-L": tag "Turn", CheckTurnRoad, trigger
//   Obstacles         children "0", …: tag "Obstacle", ObstacleVibrate, solid box
//   Barrier           BarrierControl, trigger across the exit lane; children
//                     "Post" (post, booth and rest) and "Arm" (the pivot)
//                     with child "Pole"
// Car, pedestrian and obstacle poses come from their lot cells; the ring from
// RingGeometry. The car models, trails and pedestrian bodies are not part of
// the level: the controllers dress them from the catalogue at run time.
class LevelBuilder {
public:
    static constexpr glm::vec3 kCarCenter{0.0f, 0.5f, 0.0f};
    static constexpr glm::vec3 kCenterSensorSize{0.2f, 0.2f, 0.2f};
    static constexpr float kSideSensorThickness = 0.1f;
    static constexpr glm::vec3 kObstacleSize{0.8f, 1.0f, 0.8f};
    static constexpr glm::vec3 kPedestrianSize{0.5f, 1.0f, 0.5f};

    // The trigger volume by which CarControler::SizeCar recognises the length.
    static glm::vec3 CarSize(CarLength length);

    // The level template; `level` must have passed the parser's checks (an
    // assert says so otherwise). withVisuals false leaves out every mesh, for
    // tools and tests that need only the hierarchy and volumes.
    static rr::Template Build(const LevelFile& level, bool withVisuals = true);

    // Centre of a car at rest in level-local units, and its local yaw.
    static glm::vec3 CarPosition(const LevelFile& level, const LevelCar& car);
};
