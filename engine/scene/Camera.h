#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace rr {

// A half-line in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The eye of a scene: looks along its Transform's +z with +y up, in the
// engine's left-handed frame, so +x is screen-right whether it looks forward
// or straight down. It fills the whole Screen.
//
// Coordinates used by the conversions:
//   viewport: x, y in [0, 1] from the bottom-left corner of the view;
//   screen:   x, y in pixels from the bottom-left corner (Screen's size);
//   z of both is the depth: the distance from the camera along Forward(),
//             negative behind it (where perspective mirrors x and y).
// The conversions are plain math on the Transform and Screen, so they work
// headless; ProjectionMatrix() * ViewMatrix() maps points to the same place.
// Scale of the camera's Transform is ignored.
class Camera final : public ComponentOf<Camera> {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;     // vertical, degrees, in (0, 180); perspective only
    float nearClip = 0.3f;         // depth of the near plane, > 0
    float farClip = 1000.0f;       // depth of the far plane, > nearClip
    bool orthographic = false;     // parallel projection instead of perspective
    float orthographicSize = 5.0f; // half the view's height in world units; orthographic only

    Camera() = default;
    Camera(const Camera& other) = default; // set-up fields only: a clone registers on its own OnEnable
    // Leaves the camera list silently (scene teardown runs no OnDisable).
    ~Camera() override;

    // The first camera that is enabled, active in the hierarchy and tagged
    // "MainCamera", in the order cameras were enabled; nullptr if none.
    static Camera* Main();

    glm::vec3 Position() const;
    glm::vec3 Forward() const;

    // World to view space (left-handed, the camera looking along +z).
    glm::mat4 ViewMatrix() const;
    // View to clip space for OpenGL (depth range -1..1), with Screen's aspect.
    // Asserts on clip planes or field of view out of range.
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // viewport.z is the depth of the returned point.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // screen.z is the depth of the returned point.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The ray through a screen pixel, starting on the near plane.
    Ray ScreenPointToRay(glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at the given depth.
    glm::vec2 HalfExtent(float depth) const;

    inline static std::vector<Camera*> sEnabled; // in OnEnable order
};

} // namespace rr
