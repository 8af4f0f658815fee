#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// A flat arrow along +z from z = 0 to z = length, centred on x = 0, standing
// on y = 0: the hint's way out and the heading marks on car roofs.
namespace ArrowMesh {

rr::MeshData Build(float length, float width, glm::vec4 colour);

} // namespace ArrowMesh
