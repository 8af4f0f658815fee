#pragma once

#include "engine/render/ParticleSprite.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace rr {

// The particle sprites drawn once on the processor (ParticleSpriteCoverage)
// into one coverage texture, a cell each in a row, so the UI draws a star, a
// paper strip or a glint as the scene does, with every particle of a canvas
// in one batch. Main thread; the texture is made on first use and kept.
class ParticleSpriteAtlas {
public:
    static constexpr int kCell = 32; // pixels a side: sprites shown bigger are smoothed

    // The TextureRegistry id of the one-channel texture.
    static std::uint32_t Texture();

    struct Cell {
        glm::vec2 uvMin, uvMax;
    };
    // Where the sprite lies in the texture, uv min at its bottom-left corner.
    static Cell CellOf(ParticleSprite sprite);
};

} // namespace rr
