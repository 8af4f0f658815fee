#pragma once

#include <glm/glm.hpp>

namespace rr {

// An axis-aligned box in world space (a collider's Bounds()).
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return 0.5f * (min + max); }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return 0.5f * (max - min); }
    // Inside or on the surface.
    bool Contains(glm::vec3 point) const;
    // Shares at least a face (the broad test: exact volumes decide the rest).
    bool Intersects(const Bounds& other) const;
};

// How deep two volumes must interpenetrate to count as overlapping. Level
// content packs volumes face to face, and rotated boxes carry rounding of about
// 1e-7 per unit, so touching faces must never read as an overlap.
inline constexpr float kContactEpsilon = 1e-5f;

// A box with its own orientation: the exact volume of a BoxCollider in world
// space. Plain value type; the physics world builds one per collider per step.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f}; // columns: the box's unit axes, a proper rotation
    glm::vec3 halfExtents{0.5f};

    // The box of size localSize centred at localCenter in a space that maps to
    // the world by localToWorld; scale goes into the extents, a mirrored or
    // sheared matrix is squared up into a rotation.
    static OrientedBox FromLocal(const glm::mat4& localToWorld, glm::vec3 localCenter, glm::vec3 localSize);

    Bounds Aabb() const;
    // Inside or on the surface.
    bool Contains(glm::vec3 point) const;
    // The point of the volume nearest to point (point itself when inside).
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    float Volume() const { return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z; }
};

// True when the boxes interpenetrate by more than epsilon along every
// separating-axis candidate (15 axes); touching faces do not overlap.
bool Overlaps(const OrientedBox& a, const OrientedBox& b, float epsilon = kContactEpsilon);

// A ray from origin along unitDirection against the box surface: the entry
// distance (≤ maxDistance) and the outward normal of the face it enters. A ray
// that starts strictly inside the box does not hit it.
bool IntersectRay(const OrientedBox& box, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
                  float& outDistance, glm::vec3& outNormal);

} // namespace rr
