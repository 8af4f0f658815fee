#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The toy-like procedural cars of the lot. Each is one merged mesh in its
// own space: origin at the centre of the footprint on the ground (y = 0 where
// the wheels touch it), front towards +z, width along x, for a lot of 1-unit
// cells. Pure functions: callable from any thread.
namespace CarModels {

// How many lot cells a car covers along its length.
enum class CarLength { Short = 2, Medium = 3, Long = 4 };

// The paint of one car skin.
struct CarColours {
    glm::vec4 body{0.93f, 0.30f, 0.28f, 1.0f};
    glm::vec4 cabin{0.97f, 0.95f, 0.92f, 1.0f};
    glm::vec4 window{0.24f, 0.33f, 0.45f, 1.0f};
    glm::vec4 accent{0.98f, 0.80f, 0.25f, 1.0f}; // bumpers
};

inline constexpr float kCellSize = 1.0f;
// Footprint width and the gap left along the length, so that neighbours in
// adjacent cells never touch.
inline constexpr float kWidth = 0.9f;
inline constexpr float kLengthGap = 0.05f;

// Width (x) and length (z) of the rectangle a car of this class fits in:
// 0.9 by 1.95, 2.95 or 3.95.
glm::vec2 Footprint(CarLength length);

// A car: a rounded body, a cabin ringed by a window band, four wheels with
// hubs, bumpers in the accent colour, head and tail lights. Short cars are
// compact hatchbacks, medium ones sedans, long ones tall vans.
// About 420 triangles.
rr::MeshData BuildCar(CarLength length, const CarColours& colours = {});

// Two plain boxes (body with wheels, cabin) in BuildCar's space, for
// MeshRenderer::shadowMesh: nearly the same shadow for a twentieth of the
// triangles. Scale it as the car's mesh is scaled.
rr::MeshData BuildCarShadow(CarLength length);

} // namespace CarModels
