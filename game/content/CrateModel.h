#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

// The prize chest's wooden crate, procedural like the cars. The body's origin
// is the centre of its base, front towards +z; the lid is a separate mesh
// whose origin is its hinge, the top back edge, so turning it about x opens
// it (a negative angle lifts the front). Pure functions.
namespace CrateModel {

inline constexpr glm::vec3 kBodySize{1.0f, 0.72f, 0.8f};
inline constexpr float kLidHeight = 0.24f;

// Where the lid's hinge sits in the body's space.
glm::vec3 Hinge();

// The box of planks with dark iron bands on its edges and a gold clasp at
// the front.
rr::MeshData BuildBody();
// The domed lid in its own hinge space, with its bands and the clasp's top.
rr::MeshData BuildLid();

} // namespace CrateModel
