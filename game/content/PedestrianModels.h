#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The lot's walkers, in the cars' conventions: one merged mesh, origin on the
// ground where the feet touch it, facing +z. Pure functions: callable from
// any thread.
namespace PedestrianModels {

struct PedestrianColours {
    glm::vec4 body{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 head{0.99f, 0.82f, 0.68f, 1.0f};
    glm::vec4 hair{0.35f, 0.22f, 0.15f, 1.0f};
};

// A pedestrian about 0.7 tall: a capsule body, a big round head, a hair cap
// and two dot eyes looking along +z. About 250 triangles.
rr::MeshData BuildPedestrian(const PedestrianColours& colours = {});

// A six-sided post of the pedestrian's height, for MeshRenderer::shadowMesh.
rr::MeshData BuildPedestrianShadow();

} // namespace PedestrianModels
