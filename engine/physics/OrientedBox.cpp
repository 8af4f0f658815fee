/*
 * Geometry for axis-aligned and freely rotated boxes. FromLocal reduces a matrix and a local box
 * to a centre, three unit axes and half extents; the other functions rely on those axes being
 * orthonormal, since they carry points and directions into the box's frame with dot products or a
 * transpose and then work one axis at a time. Aabb gives cheap bounds for a first test, Overlaps
 * the exact answer for two boxes. Nothing here keeps state between calls.
 */
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

bool Bounds::Contains(glm::vec3 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
}

OrientedBox OrientedBox::FromLocal(const glm::mat4& localToWorld, glm::vec3 localCenter,
                                   glm::vec3 localSize) {
    OrientedBox box;
    box.center = glm::vec3(localToWorld * glm::vec4(localCenter, 1.0f));
    const glm::vec3 c0(localToWorld[0]);
    const glm::vec3 c1(localToWorld[1]);
    const glm::vec3 c2(localToWorld[2]);
    const glm::vec3 scale(glm::length(c0), glm::length(c1), glm::length(c2));
    // Gram–Schmidt: the first two columns fix the frame, the third follows by
    // the cross product, so a mirrored matrix still gives a proper rotation (a
    // box is symmetric, so flipping one axis changes nothing).
    constexpr float kTiny = 1e-12f;
    // A column of almost no length would divide by zero, so a fixed axis stands in; the half
    // extent on that axis is scaled to nearly 0 anyway.
    glm::vec3 a0 = scale.x > kTiny ? c0 / scale.x : glm::vec3(1, 0, 0);
    // Takes out the part of c1 that lies along a0, which squares up a sheared matrix: with a0 =
    // (1,0,0), c1 = (1,2,0) becomes (0,2,0) and then (0,1,0).
    glm::vec3 a1 = c1 - glm::dot(c1, a0) * a0;
    const float a1Length = glm::length(a1);
    if (a1Length > kTiny) {
        a1 /= a1Length;
    } else {
        // A flattened axis has no direction of its own: any perpendicular will do.
        a1 = glm::normalize(glm::cross(a0, std::abs(a0.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    }
    box.axes = glm::mat3(a0, a1, glm::cross(a0, a1));
    // abs keeps the extents non-negative for a negative localSize. A size of 2 on an axis scaled
    // by 3 gives 0.5 * 2 * 3 = 3.
    box.halfExtents = 0.5f * glm::abs(localSize) * scale;
    return box;
}

Bounds OrientedBox::Aabb() const {
    // Each axis adds its absolute share to every world direction. A square with half sides 1
    // turned by 45° reaches 0.707 + 0.707 = 1.414 along x.
    const glm::vec3 reach = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                            glm::abs(axes[2]) * halfExtents.z;
    return Bounds{center - reach, center + reach};
}

bool OrientedBox::Contains(glm::vec3 point) const {
    // The axes are orthonormal, so the transpose is the inverse rotation.
    const glm::vec3 local = glm::transpose(axes) * (point - center);
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y &&
           std::abs(local.z) <= halfExtents.z;
}

glm::vec3 OrientedBox::ClosestPoint(glm::vec3 point) const {
    // Clamping in the box's frame leaves an inside point as it is and pulls an outside one to the
    // nearest face, edge or corner.
    const glm::vec3 local = glm::clamp(glm::transpose(axes) * (point - center), -halfExtents, halfExtents);
    return center + axes * local;
}

bool Overlaps(const OrientedBox& a, const OrientedBox& b, float epsilon) {
    // Separating-axis test in a's frame (as in Ericson, Real-Time Collision
    // Detection, 4.4.1), asking on every axis for penetration beyond epsilon.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Two boxes with half extents 0.5 and centres 1 apart give 1 >= 0.5 + 0.5 - 1e-5, so
        // touching faces count as separated.
        if (std::abs(t[i]) >= ea[i] + rb - epsilon) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // Projects the centre offset on b's axis j by way of its coordinates in a's frame.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) >= ra + eb[j] - epsilon) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // The axis a_i × b_j has length sin(angle); near-parallel edges give
            // no axis of their own (the face axes already cover them).
            const float lengthSquared = 1.0f - r[i][j] * r[i][j];
            if (lengthSquared < 1e-10f) {
                continue;
            }
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // The cross product is not normalised, so both radii and tl carry its length; epsilon
            // is scaled by the same length to stay a real distance.
            if (std::abs(tl) >= ra + rb - epsilon * std::sqrt(lengthSquared)) {
                return false;
            }
        }
    }
    return true;
}

// Slab test: the ray is inside the box between its latest entry and earliest exit over the three
// axes. From x = -3 along +x at a box of half extent 1, tNear = 2 and tFar = 4, so it hits at 2
// with normal -x. The outputs are left untouched on a miss.
bool IntersectRay(const OrientedBox& box, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
                  float& outDistance, glm::vec3& outNormal) {
    const glm::vec3 offset = origin - box.center;
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    glm::vec3 entryNormal(0.0f);
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(offset, box.axes[i]);
        const float dir = glm::dot(unitDirection, box.axes[i]);
        const float e = box.halfExtents[i];
        if (std::abs(o) >= e) {
            inside = false;
        }
        if (std::abs(dir) < 1e-12f) {
            // A ray parallel to this slab can't cross its faces: it misses when it starts outside,
            // and otherwise the other axes decide.
            if (std::abs(o) > e) {
                return false;
            }
            continue;
        }
        const float tNear = ((dir > 0.0f ? -e : e) - o) / dir;
        const float tFar = ((dir > 0.0f ? e : -e) - o) / dir;
        if (tNear > entry) {
            entry = tNear;
            entryNormal = dir > 0.0f ? -box.axes[i] : box.axes[i];
        }
        exit = std::min(exit, tFar);
        if (entry > exit) {
            return false;
        }
    }
    // A negative entry means the box lies behind the origin, or that the ray starts on a face and
    // leaves the box. Starting on a face and heading in gives entry 0, which is a hit.
    if (inside || entry < 0.0f || entry > maxDistance) {
        return false;
    }
    outDistance = entry;
    outNormal = entryNormal;
    return true;
}

} // namespace rr
