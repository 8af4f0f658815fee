#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

// Angle helpers in degrees, in the engine's left-handed frame (see Transform.h).
namespace Angles {

// Rotation of Euler degrees applied z first, then x, then y.
glm::quat EulerToQuat(glm::vec3 degrees);
// The inverse of EulerToQuat, each angle in [0, 360).
glm::vec3 QuatToEuler(glm::quat rotation);
// Wraps into [0, 360).
float Wrap360(float degrees);
// Wraps into (-180, 180].
float Wrap180(float degrees);
// Heading of a ground vector: atan2(x, z); 0 faces +z, 90 faces +x.
float Heading(float x, float z);
// Unsigned angle between a and b (0 for zero-length input).
float Angle(glm::vec3 a, glm::vec3 b);
// Unsigned angle with the sign of dot(axis, cross(a, b)); +z to +x about +y is +90.
float SignedAngle(glm::vec3 a, glm::vec3 b, glm::vec3 axis);
glm::quat AngleAxis(float degrees, glm::vec3 axis);

} // namespace Angles
} // namespace rr
