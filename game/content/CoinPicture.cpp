/*
 * Paints a coin by formula and offers it as a texture. Pixels samples Shade at the centre of each
 * pixel and stores the result as bytes, which Texture registers once.
 */
#include "game/content/CoinPicture.h"

#include "engine/render/TextureRegistry.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace CoinPicture {
namespace {

constexpr glm::vec3 kRim{0.85f, 0.55f, 0.08f};
constexpr glm::vec3 kFace{1.0f, 0.80f, 0.20f};
constexpr glm::vec3 kShine{1.0f, 0.93f, 0.55f};

// The disc's colour and cover at (u, v) in [-1, 1]².
glm::vec4 Shade(float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    // One pixel of soft edge.
    const float cover = std::clamp((0.97f - r) * kSize * 0.5f, 0.0f, 1.0f);
    glm::vec3 colour = r > 0.80f ? kRim : kFace;
    if (r > 0.56f && r < 0.64f) {
        colour = kRim;
    }
    // Light from the upper left.
    if (r < 0.56f && u - v < -0.35f) {
        colour = kShine;
    }
    // The colour is not multiplied by the cover, and outside the disc it stays the rim's, so
    // blending at the edge brings in no dark fringe.
    return {colour, cover};
}

} // namespace

std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4), 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const glm::vec4 colour = Shade(u, v);
            const std::size_t at = static_cast<std::size_t>((y * kSize + x) * 4);
            for (int c = 0; c < 4; ++c) {
                pixels[at + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
            }
        }
    }
    return pixels;
}

std::uint32_t Texture() {
    static const std::uint32_t id = rr::TextureRegistry::Register(kSize, kSize, 4, Pixels());
    return id;
}

} // namespace CoinPicture
