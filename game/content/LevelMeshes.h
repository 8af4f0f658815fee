#pragma once

#include "engine/render/MeshData.h"

#include <memory>
#include <string_view>

// The drawn parts of a level's own pieces, built once and shared by every
// level (and every build of it): meshes are immutable, so a template only
// holds pointers to them. The ground, lot and road are the environment's
// (EnvironmentBuilder). Main thread only.
namespace LevelMeshes {

using Mesh = std::shared_ptr<const rr::MeshData>;

// An obstacle of that kind ("cone", "barrel", "block"), standing on y = 0.
Mesh Obstacle(std::string_view kind);
// The barrier's post with its pivot housing, the attendant's booth beside
// it and the rest across the lane, in the "Post" node's space; and its pole,
// striped, with a counterweight behind the pivot (the pole pivots at its
// own origin and reaches along +z).
Mesh BarrierPost();
Mesh BarrierArm();

} // namespace LevelMeshes
