#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The lot's walkers, in the cars' conventions: origin on the ground where the
// feet touch it, facing +z. Pure functions: callable from any thread.
namespace PedestrianModels {

enum class Hair { Short, Long, Bun, Ponytail, Bald };
enum class Headwear { None, Cap, HardHat, Beanie, ChefHat, TopHat };
// The cut of the clothes above the legs: a shirt ends at the hips, a coat
// hangs over the thighs, a dress flares to the knees.
enum class Outfit { Shirt, Coat, Dress };

// What makes one walker look like no other: its clothes, hair, hat and the
// odd extra. A plain look is a shirt, trousers and short hair.
struct PedestrianLook {
    glm::vec4 body{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 head{0.99f, 0.82f, 0.68f, 1.0f};
    glm::vec4 hair{0.35f, 0.22f, 0.15f, 1.0f};
    glm::vec4 legs{0.22f, 0.24f, 0.30f, 1.0f};
    glm::vec4 shoes{0.29f, 0.2f, 0.15f, 1.0f};
    // The hat, and the tie, band or backpack the look has.
    glm::vec4 hat{0.9f, 0.2f, 0.2f, 1.0f};
    glm::vec4 accent{0.85f, 0.15f, 0.2f, 1.0f};
    Hair hairStyle = Hair::Short;
    Headwear headwear = Headwear::None;
    Outfit outfit = Outfit::Shirt;
    // Width of the body against the plain one.
    float girth = 1.0f;
    // Bare shins below the trousers.
    bool shorts = false;
    bool tie = false;
    // A stripe round the chest, as on a high-visibility vest.
    bool band = false;
    bool backpack = false;
    bool sunglasses = false;
};

// Where the right hip and the right shoulder are, in the model's space; the
// left ones mirror x. The limbs swing about these points, the head turns
// about the neck.
inline constexpr glm::vec3 kHip{0.055f, 0.22f, 0.0f};
inline constexpr glm::vec3 kShoulder{0.145f, 0.44f, 0.0f};
inline constexpr glm::vec3 kNeck{0.0f, 0.5f, 0.0f};

// The parts a walk moves: the torso (body and what it wears) in the model's
// space, the head (face, hair, hat) standing on its origin at the neck, and
// a leg and an arm hanging straight down from their origin, the hip or the
// shoulder. A few hundred triangles with two legs and two arms.
struct PedestrianParts {
    rr::MeshData torso;
    rr::MeshData head;
    rr::MeshData leg;
    rr::MeshData arm;
};
PedestrianParts BuildPedestrianParts(const PedestrianLook& look = {});

// The parts merged standing at rest, for a walker that never moves its limbs
// and for its icon. About 0.7 tall without a hat, its dot eyes looking along +z.
rr::MeshData BuildPedestrian(const PedestrianLook& look = {});

// A six-sided post of the pedestrian's height, for MeshRenderer::shadowMesh.
rr::MeshData BuildPedestrianShadow();

} // namespace PedestrianModels
