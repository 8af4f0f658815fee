/*
 * Converts between Euler degrees and quaternions, wraps angles and measures the angle between
 * vectors. QuatToEuler reads its angles out of the rotation matrix, so the multiplication order in
 * EulerToQuat decides which matrix entries it uses; change both together.
 */
#include "engine/scene/Angles.h"

#include <cmath>

namespace rr::Angles {

glm::quat EulerToQuat(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat rotation) {
    // For R = Ry·Rx·Rz: m[row][col] gives sin(x) = −m12, tan(y) = m02 / m22,
    // tan(z) = m10 / m11; at the poles z is taken as 0.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation)); // m[col][row]
    const float m12 = m[2][1];
    const float sinX = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90, y and z turn about the same axis and only their combination
        // survives. Holding z at 0 makes the first column (cos y, 0, -sin y). Euler (90, 30, 10)
        // thus comes back as (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 here and becomes 330.
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a hair below 0 plus 360 can round up to exactly 360.
    return wrapped >= 360.0f ? wrapped - 360.0f : wrapped;
}

float Wrap180(float degrees) {
    const float wrapped = Wrap360(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

float Heading(float x, float z) {
    return glm::degrees(std::atan2(x, z));
}

float Angle(glm::vec3 a, glm::vec3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

float SignedAngle(glm::vec3 a, glm::vec3 b, glm::vec3 axis) {
    const float unsignedAngle = Angle(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

} // namespace rr::Angles
