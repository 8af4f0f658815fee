#pragma once

#include <glm/glm.hpp>

// The space the lot's movers are modelled in: origin on the ground at the
// centre of the footprint, y up, front towards +z. Its sides name the faces
// a part hides (rr::ModelBuilder::Placed) where it lies against the body or
// the ground.
namespace ModelSpace {

inline constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kBack{0.0f, 0.0f, -1.0f};

} // namespace ModelSpace
