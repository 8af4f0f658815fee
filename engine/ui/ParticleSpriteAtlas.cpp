/*
 * Rasterises the particle sprites into a one-row strip of coverage cells, registers it as a
 * texture, and gives the uv range of a sprite's cell from the same enum order.
 */
#include "engine/ui/ParticleSpriteAtlas.h"

#include "engine/render/TextureRegistry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rr {
namespace {

constexpr int kWidth = ParticleSpriteAtlas::kCell * kParticleSpriteCount;

std::uint32_t MakeTexture() {
    constexpr int cell = ParticleSpriteAtlas::kCell;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * cell));
    for (int sprite = 0; sprite < kParticleSpriteCount; ++sprite) {
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                // Row 0 is sampled at v = 0, the quad's bottom: corner y runs up.
                const glm::vec2 corner = (glm::vec2(x, y) + 0.5f) / static_cast<float>(cell) * 2.0f - 1.0f;
                const float cover = ParticleSpriteCoverage(static_cast<ParticleSprite>(sprite), corner);
                // Rows span the whole strip, so pixel (3, 2) of sprite 1 is at 2 * kWidth + 35.
                // Clamping before scaling keeps the rounded value within a byte.
                pixels[static_cast<std::size_t>(y * kWidth + sprite * cell + x)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return TextureRegistry::Register(kWidth, cell, 1, std::move(pixels));
}

} // namespace

std::uint32_t ParticleSpriteAtlas::Texture() {
    static const std::uint32_t id = MakeTexture();
    return id;
}

ParticleSpriteAtlas::Cell ParticleSpriteAtlas::CellOf(ParticleSprite sprite) {
    // Sprite 2 starts 64 pixels in, so its u is 64 / kWidth; v covers the full height because
    // there is a single row.
    const float left = static_cast<float>(static_cast<int>(sprite) * kCell) / kWidth;
    const float right = left + static_cast<float>(kCell) / kWidth;
    return {{left, 0.0f}, {right, 1.0f}};
}

} // namespace rr
