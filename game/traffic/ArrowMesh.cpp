#include "game/traffic/ArrowMesh.h"

#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <array>

namespace ArrowMesh {

rr::MeshData Build(float length, float width, glm::vec4 colour) {
    // The head is as long as the arrow is wide, or the whole arrow when short.
    const float head = std::min(length, width);
    const float shaft = width * 0.22f;
    const float neck = length - head;
    // Clockwise seen from above, as Extrude wants it.
    const std::array<glm::vec2, 7> outline = {glm::vec2{-shaft, 0.0f},        glm::vec2{-shaft, neck},
                                              glm::vec2{-width * 0.5f, neck}, glm::vec2{0.0f, length},
                                              glm::vec2{width * 0.5f, neck},  glm::vec2{shaft, neck},
                                              glm::vec2{shaft, 0.0f}};
    return rr::MeshLibrary::Extrude(outline, 0.04f, colour);
}

} // namespace ArrowMesh
