#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The toy-like procedural cars of the lot. Each is one merged mesh in its
// own space: origin at the centre of the footprint on the ground (y = 0 where
// the wheels touch it), front towards +z, width along x. Pure functions:
// callable from any thread.
namespace CarModels {

// How many lot cells a car covers along its length.
enum class CarLength { Short = 2, Medium = 3, Long = 4 };

// The paint of one car.
struct CarColours {
    glm::vec4 body{0.93f, 0.30f, 0.28f, 1.0f};
    glm::vec4 cabin{0.97f, 0.95f, 0.92f, 1.0f}; // the roof over the glass
    glm::vec4 window{0.24f, 0.33f, 0.45f, 1.0f};
    glm::vec4 accent{0.98f, 0.80f, 0.25f, 1.0f}; // bumpers
};

// The side view of a body style. Shares run along the car from its back (0)
// to its front (1), so one shape serves every length.
struct CarShape {
    float bodyHeight = 0.32f;  // the chassis, from its bottom above the wheels' axles
    float cabinHeight = 0.30f; // glass and roof on the chassis; 0 for an open car
    float cabinBack = 0.14f;   // where the glass starts
    float cabinFront = 0.66f;  // and where it ends: a bonnet longer than the boot shows the front
    float cabinWidth = 0.66f;
    float lean = 0.08f; // how far the rear window leans in at the roof; the windscreen leans twice as far
    float wheelRadius = 0.17f;
};

inline constexpr float kCellSize = 1.0f;
// Footprint width and the gap left along the length, so that neighbours in
// adjacent cells never touch.
inline constexpr float kWidth = 0.9f;
inline constexpr float kLengthGap = 0.05f;

// Heights of a shape's chassis top and roof top, and where along a car of
// length a share of it lies (z): where a style puts its extras.
float BodyTop(const CarShape& shape);
float RoofTop(const CarShape& shape);
float AlongCar(float share, float length);

// Width (x) and length (z) of the rectangle a car of this class fits in:
// 0.9 by 1.95, 2.95 or 3.95.
glm::vec2 Footprint(CarLength length);

// A car of shape as long as length (z) and kWidth wide: a rounded chassis
// with a darker sill all round its foot, glass leaning in under a roof, four
// wheels with hubs, bumpers in the accent colour, a grille, pale head lights
// at the front and red brake lights at the back. Extras of a style (signs,
// ladders, light bars) are added over it by the caller. About 400 triangles.
rr::MeshData BuildCar(const CarShape& shape, float length, const CarColours& colours);

// The plain car of a length class filling its footprint: a hatchback, a
// sedan or a tall van.
rr::MeshData BuildCar(CarLength length, const CarColours& colours = {});

// Two plain boxes (body with wheels, cabin) in BuildCar's space, for
// MeshRenderer::shadowMesh: nearly the same shadow for a twentieth of the
// triangles.
rr::MeshData BuildCarShadow(const CarShape& shape, float length);
rr::MeshData BuildCarShadow(CarLength length);

// A black rounded slab lying just over the ground, a little larger than a
// car of length: drawn faint and unlit under the car, it grounds the car
// whatever way the sun falls.
rr::MeshData BuildContactShadow(float length);

} // namespace CarModels
