#pragma once

#include <glm/glm.hpp>

namespace rr {

// The picture each particle of a system is drawn as, on its camera-facing
// quad. The shapes are signed-distance drawings, so they stay crisp at any
// size and cost one quad each like the soft blob.
enum class ParticleSprite {
    Soft,    // a round blob with a solid core and a soft rim
    Star,    // a five-pointed star, point up
    Heart,   // a heart, point down
    Twinkle, // a four-pointed glint with a glowing core
    Bubble,  // a thin ring with a faint fill and a highlight
    Square,  // a flat square flake (stretched by the settings' aspect: a paper strip)
    Coin,    // a crisp disc with a raised rim, read as a coin when it tumbles
};
inline constexpr int kParticleSpriteCount = 7;

// The sprite's coverage, 0 (clear) to 1 (solid), at a point of its quad given
// from (-1, -1) at the bottom-left corner to (1, 1) at the top-right. The
// particle shader draws the same shapes; pictures drawn on the processor (the
// shop's trail icons) use this so they match what the scene shows.
float ParticleSpriteCoverage(ParticleSprite sprite, glm::vec2 corner);

} // namespace rr
