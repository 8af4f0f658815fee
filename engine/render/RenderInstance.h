#pragma once

#include <glm/glm.hpp>

namespace rr {

// One drawn copy of a mesh as the GPU reads it per instance (attributes 4-11
// of the mesh shaders): world matrix, the matrix for normals, colour.
struct RenderInstance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 colour;
};

} // namespace rr
