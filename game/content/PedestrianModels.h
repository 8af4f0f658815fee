#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The lot's walkers, in the cars' conventions: origin on the ground where the
// feet touch it, facing +z. Pure functions: callable from any thread.
namespace PedestrianModels {

struct PedestrianColours {
    glm::vec4 body{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 head{0.99f, 0.82f, 0.68f, 1.0f};
    glm::vec4 hair{0.35f, 0.22f, 0.15f, 1.0f};
    glm::vec4 legs{0.22f, 0.24f, 0.30f, 1.0f};
};

// Where the right hip and the right shoulder are, in the model's space; the
// left ones mirror x. The limbs swing about these points.
inline constexpr glm::vec3 kHip{0.055f, 0.22f, 0.0f};
inline constexpr glm::vec3 kShoulder{0.145f, 0.44f, 0.0f};

// The parts a walk moves: the torso (body, head, hair, eyes) in the model's
// space, and a leg and an arm hanging straight down from their origin, the
// hip or the shoulder. About 300 triangles with two legs and two arms.
struct PedestrianParts {
    rr::MeshData torso;
    rr::MeshData leg;
    rr::MeshData arm;
};
PedestrianParts BuildPedestrianParts(const PedestrianColours& colours = {});

// The parts merged standing at rest, for a walker that never moves its limbs.
// About 0.7 tall, its dot eyes looking along +z.
rr::MeshData BuildPedestrian(const PedestrianColours& colours = {});

// A six-sided post of the pedestrian's height, for MeshRenderer::shadowMesh.
rr::MeshData BuildPedestrianShadow();

} // namespace PedestrianModels
