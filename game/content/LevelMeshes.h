#pragma once

#include "engine/render/MeshData.h"

#include <memory>
#include <string_view>

// The drawn parts of a level, built once per lot size and shared by every
// level (and every build of it): meshes are immutable, so a template only
// holds pointers to them. Main thread only.
namespace LevelMeshes {

using Mesh = std::shared_ptr<const rr::MeshData>;

// Asphalt and parking lines of the lot, in the map node's space.
Mesh Lot(int columns, int rows);
// The ring road round the lot and the exit road beyond the barrier.
Mesh Road(int columns, int rows);
// The grass under everything.
Mesh Ground(int columns, int rows);
// An obstacle of that kind ("cone", "barrel", "block"), standing on y = 0.
Mesh Obstacle(std::string_view kind);
// The barrier's post and its arm (the arm pivots at its own origin).
Mesh BarrierPost();
Mesh BarrierArm();

} // namespace LevelMeshes
