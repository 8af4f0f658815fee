/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Main searches the list that OnEnable, OnDisable and the destructor maintain. The world
 * conversions and rays take the view's size from HalfExtent, while ProjectionMatrix builds the
 * same shape from the same fields, so a change to one must be made in the other.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rr {

Camera::~Camera() {
    // Main dereferences what the list holds, so a destroyed camera must not stay in it.
    std::erase(sEnabled, this);
}

Camera* Camera::Main() {
    for (Camera* camera : sEnabled) {
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    if (std::find(sEnabled.begin(), sEnabled.end(), this) == sEnabled.end()) {
        // OnDisable removed the entry, so a camera that is enabled again goes to the back, and
        // Main may then prefer another camera with the same tag.
        sEnabled.push_back(this);
    }
}

void Camera::OnDisable() {
    std::erase(sEnabled, this);
}

glm::vec3 Camera::Position() const {
    return GetTransform().Position();
}

glm::vec3 Camera::Forward() const {
    return GetTransform().Forward();
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::quat rotation = GetTransform().Rotation();
    const glm::vec3 eye = GetTransform().Position();
    return glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix() const {
    assert(nearClip > 0.0f && farClip > nearClip && "Camera clip planes need 0 < nearClip < farClip");
    const float aspect = Screen::Aspect();
    if (orthographic) {
        assert(orthographicSize > 0.0f && "Camera::orthographicSize must be positive");
        const float halfHeight = orthographicSize;
        // A size of 5 with aspect 2 shows 20 units across and 10 up.
        return glm::orthoLH_NO(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearClip,
                               farClip);
    }
    assert(fieldOfView > 0.0f && fieldOfView < 180.0f && "Camera::fieldOfView must be in (0, 180) degrees");
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec2 Camera::HalfExtent(float depth) const {
    const float aspect = Screen::Aspect();
    if (orthographic) {
        assert(orthographicSize > 0.0f && "Camera::orthographicSize must be positive");
        return {orthographicSize * aspect, orthographicSize};
    }
    assert(fieldOfView > 0.0f && fieldOfView < 180.0f && "Camera::fieldOfView must be in (0, 180) degrees");
    // For a 60 degree field of view at depth 10 this is tan(30) * 10, about 5.77. A negative depth
    // gives negative extents, which is what mirrors points behind the camera.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
    return {halfHeight * aspect, halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 view = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
    // A point in the camera's own plane has no perspective image; nudging its
    // depth keeps the result finite (far off screen) instead of NaN.
    constexpr float kMinDepth = 1e-6f;
    // copysign keeps the nudged depth on the point's own side of the plane. Orthographic extents
    // do not depend on depth, so they need no nudge.
    const float depth =
        orthographic || std::abs(view.z) >= kMinDepth ? view.z : std::copysign(kMinDepth, view.z);
    const glm::vec2 ndc = glm::vec2(view) / HalfExtent(depth);
    // Maps -1..1 to 0..1 and returns the true depth, not the nudged one. With a 90 degree field of
    // view and aspect 1, view point (2, 0, 4) has half extent 4, so x is 2 / 4 = 0.5 and ends as
    // 0.75.
    return {ndc * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // In perspective a depth of 0 shrinks the extent to nothing, so every viewport point lands on
    // the camera's position.
    const glm::vec3 view(ndc * HalfExtent(viewport.z), viewport.z);
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::Width()),
            viewport.y * static_cast<float>(Screen::Height()), viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()),
            screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::quat rotation = GetTransform().Rotation();
    const glm::vec2 ndc = glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))) * 2.0f - 1.0f;
    if (orthographic) {
        // Parallel rays share one direction, so the pixel shifts the origin instead.
        const glm::vec3 view(ndc * HalfExtent(nearClip), nearClip);
        return {GetTransform().Position() + rotation * view, rotation * glm::vec3(0, 0, 1)};
    }
    // The view-space point at depth 1 under the pixel: scaled by the near
    // depth it is the ray's start, normalised its direction.
    const glm::vec3 atUnitDepth(ndc * HalfExtent(1.0f), 1.0f);
    // The origin lies on the near plane, so distances along the ray count from there, not from the
    // camera.
    return {GetTransform().Position() + rotation * (atUnitDepth * nearClip),
            glm::normalize(rotation * atUnitDepth)};
}

} // namespace rr
