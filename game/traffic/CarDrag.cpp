/*
 * Turns the pointer into a point at the car's own height, a drag into a forward or backward
 * choice, and a touched object into a right-of-way answer. The functions keep no state: car,
 * camera, depth and yaw come in with each call.
 */
#include "game/traffic/CarDrag.h"

#include "engine/base/Log.h"
#include "engine/input/Pointer.h"
#include "engine/scene/Angles.h"
#include "engine/scene/GameObject.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/TrafficLevel.h"

#include <string>

namespace CarDrag {

glm::vec3 PointerOnGround(const rr::Component& car, const rr::Camera* cam, float cameraZDist,
                          std::string_view controller) {
    const rr::Transform& transform = car.GetTransform();
    if (cam == nullptr) {
        rr::Log::Warning(std::string(controller) + ": no main camera to map the pointer for " +
                         car.GetGameObject().Path());
        return {transform.Position().x, transform.LocalPosition().y, transform.Position().z};
    }
    const glm::vec2 screen = rr::Pointer::Position();
    const glm::vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, cameraZDist});
    return {world.x, transform.LocalPosition().y, world.z};
}

int Direction(glm::vec3 dist, float carYaw) {
    const float heading = rr::Angles::SignedAngle({0.0f, 0.0f, 1.0f}, dist, {0.0f, 1.0f, 0.0f});
    // Taking off both yaws leaves the angle to the car's nose. A heading of -170 with lot yaw 0
    // and car yaw 90 gives -260, which wraps to 100 and means backward; exactly 90 either way is
    // backward too.
    float a = heading - TrafficLevel::Yaw() - carYaw;
    if (a < -180.0f) {
        a += 360.0f;
    }
    return (a > -90.0f && a < 90.0f) ? 1 : -1;
}

bool HasPriority(const rr::GameObject& other) {
    if (const auto* car = other.GetComponent<CarControler>()) {
        return car->priority;
    }
    if (const auto* car = other.GetComponent<CarControler0>()) {
        return car->priority;
    }
    return false;
}

} // namespace CarDrag
