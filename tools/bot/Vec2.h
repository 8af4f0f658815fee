#pragma once

#include <cmath>

// A point or direction on the ground plane: world x and z.
struct Vec2 {
    double x = 0.0;
    double z = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.z + b.z};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.z - b.z};
}
inline Vec2 operator*(Vec2 a, double k) {
    return {a.x * k, a.z * k};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.z * b.z;
}
inline double Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
// The side vector of a direction: it turned a quarter clockwise from above.
inline Vec2 Across(Vec2 d) {
    return {d.z, -d.x};
}

// The unit vector of a yaw in degrees (0 = +z, 90 = +x).
inline Vec2 Heading(double yawDegrees) {
    constexpr double kPi = 3.14159265358979323846;
    const double radians = yawDegrees * kPi / 180.0;
    return {std::sin(radians), std::cos(radians)};
}
