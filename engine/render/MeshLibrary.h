#pragma once

#include "engine/render/MeshData.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace rr {

// Procedural shapes for the toy-like look of the lot: cars, pedestrians,
// props and decorations are all merged from these (see ModelBuilder).
//
// Every shape is centred on the middle of its bounds, its normals point
// outwards, its winding follows MeshData (clockwise front faces in the
// left-handed frame) and every vertex carries the given colour. Round shapes
// stand on the y axis. Sizes are full extents, not halves. Segment counts
// below their minimum are raised to it; negative sizes are programmer errors.
// Pure functions of their arguments: callable from any thread.
namespace MeshLibrary {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A box whose twelve edges are rounded with bevelRadius (clamped to half the
// smallest extent), each rounded edge split into `segments` steps (rounded up
// to an even count, at least 2). A radius of 0 gives a plain box of 12 triangles.
MeshData BevelledBox(glm::vec3 size, float bevelRadius, int segments, glm::vec4 colour = kWhite);

// A plain box.
MeshData Box(glm::vec3 size, glm::vec4 colour = kWhite);

// A cylinder along y of `segments` (>= 3) sides, smooth-shaded, with flat
// end discs when caps is set (an open tube otherwise).
MeshData Cylinder(float radius, float height, int segments, bool caps = true, glm::vec4 colour = kWhite);

// A cone along y, its base disc (when cap is set) at -height/2 and its tip
// at +height/2, `segments` (>= 3) smooth sides.
MeshData Cone(float radius, float height, int segments, bool cap = true, glm::vec4 colour = kWhite);

// A UV sphere: `segments` (>= 3) around y, `rings` (>= 2) from pole to pole.
MeshData Sphere(float radius, int segments, int rings, glm::vec4 colour = kWhite);

// A capsule along y of total height `height` (at least 2 * radius; less is
// raised to it): a cylinder closed by two hemispheres of `hemisphereRings`
// (>= 1) rings each.
MeshData Capsule(float radius, float height, int segments, int hemisphereRings, glm::vec4 colour = kWhite);

// A flat slab lying in the xz plane: size.x by size.y (along z), `thickness`
// along y, its four vertical corners rounded with cornerRadius (clamped to
// half the smaller side) in `cornerSegments` (>= 1) steps each.
MeshData RoundedSlab(glm::vec2 size, float cornerRadius, float thickness, int cornerSegments,
                     glm::vec4 colour = kWhite);

// A prism: the outline, a simple polygon in the xz plane given as (x, z) in
// either order of travel, extruded along y from -height/2 to +height/2. The
// end caps are triangulated by ear clipping, so concave outlines work; side
// walls are smooth across corners that turn by less than smoothAngleDegrees
// and sharp elsewhere. Consecutive repeated points are dropped. An outline
// that encloses no area (fewer than three distinct points, or all on one
// line) logs a warning and returns an empty mesh.
MeshData Extrude(std::span<const glm::vec2> outline, float height, glm::vec4 colour = kWhite,
                 float smoothAngleDegrees = 40.0f);

// A flat rectangle at y = 0 facing +y: size.x by size.y (along z), split into
// cellsX by cellsZ quads (each >= 1), uv from (0, 0) at -x,-z to (1, 1).
MeshData Plane(glm::vec2 size, int cellsX = 1, int cellsZ = 1, glm::vec4 colour = kWhite);

// The outline of a rounded rectangle centred on the origin, as (x, z),
// clockwise seen from above (+x right, +z up the page); the shape of
// RoundedSlab, usable with Extrude.
std::vector<glm::vec2> RoundedRectangleOutline(glm::vec2 size, float cornerRadius, int cornerSegments);

// Ear clipping of a simple polygon (no self-crossings, no holes), in either
// order of travel: index triples into polygon, each triangle wound the same
// way as the polygon; n corners give n - 2 triangles, none of zero area
// (straight corners are dropped only when nothing else is left to cut). A
// polygon that is not simple logs a warning and returns the triangles found so far.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> polygon);

} // namespace MeshLibrary
} // namespace rr
