#pragma once

// What both car controllers share about a player's drag and the cars it
// meets: where the pointer lies on the lot, which way a drag sends a car, and
// whether another car has right of way.

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string_view>

namespace CarDrag {

// The point under the pointer at the car's screen depth, at the car's local
// height; the car's own place (with a warning naming who asked) when there is
// no camera to map it.
glm::vec3 PointerOnGround(const rr::Component& car, const rr::Camera* cam, float cameraZDist,
                          std::string_view controller);

// +1 when a drag of dist sends the car forward along its own axis, -1 when
// backward: the drag's heading against the car's, seen from the lot's yaw.
int Direction(glm::vec3 dist, float carYaw);

// Right of way of the car another "Car" volume belongs to, whichever
// controller drives it; false when it has none.
bool HasPriority(const rr::GameObject& other);

} // namespace CarDrag
