#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

namespace rr {

// How many lot cells a car covers along its length.
enum class CarLength { Short = 2, Medium = 3, Long = 4 };

// The paint of one car skin.
struct CarColours {
    glm::vec4 body{0.93f, 0.30f, 0.28f, 1.0f};
    glm::vec4 cabin{0.97f, 0.95f, 0.92f, 1.0f};
    glm::vec4 window{0.24f, 0.33f, 0.45f, 1.0f};
    glm::vec4 accent{0.98f, 0.80f, 0.25f, 1.0f}; // bumpers
};

struct PedestrianColours {
    glm::vec4 body{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 head{0.99f, 0.82f, 0.68f, 1.0f};
    glm::vec4 hair{0.35f, 0.22f, 0.15f, 1.0f};
};

// The toy-like procedural models of the lot's movers. Each is one merged
// mesh in its own space: origin at the centre of the footprint on the ground
// (y = 0 where the wheels or feet touch it), front towards +z, width along x,
// for a lot of 1-unit cells. Pure functions: callable from any thread.
namespace CarModels {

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
MeshData BuildCar(CarLength length, const CarColours& colours = {});

// Two plain boxes (body with wheels, cabin) in BuildCar's space, for
// MeshRenderer::shadowMesh: nearly the same shadow for a twentieth of the
// triangles. Scale it as the car's mesh is scaled.
MeshData BuildCarShadow(CarLength length);

// A pedestrian about 0.7 tall: a capsule body, a big round head, a hair cap
// and two dot eyes looking along +z. About 250 triangles.
MeshData BuildPedestrian(const PedestrianColours& colours = {});

// A six-sided post of the pedestrian's height, for MeshRenderer::shadowMesh.
MeshData BuildPedestrianShadow();

} // namespace CarModels
} // namespace rr
