#pragma once

#include <glm/glm.hpp>

namespace rr {

// One rounded rectangle of a drawn Sprite, in the unit square of the sprite
// (y up).
struct SpriteLayer {
    glm::vec2 min, max;
    glm::vec4 colour;
    float radius = 0.0f; // fraction of the side; 0.5 on a square makes a circle
    float outline = 0.0f;
    glm::vec4 outlineColour{0.0f};
};

} // namespace rr
