#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The burst of light behind a prize card: thin wedges from the centre, flat
// in the x-y plane and facing -z (the viewer of a UI model), so turning the
// mesh about z turns the rays. The UI draws no rotated rects, hence a mesh.
namespace PrizeRays {

// rays wedges of radius 1 in colour.
rr::MeshData Build(int rays, glm::vec4 colour);

} // namespace PrizeRays
