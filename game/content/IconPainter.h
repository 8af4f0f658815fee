#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

// Paints the shop's skin icons on the processor, so they exist before (and
// without) any window: square RGBA pictures, bottom row first as
// rr::TextureRegistry takes them, on a rounded
// tile.
class IconPainter {
public:
    static constexpr int kSize = 64;

    // A model seen from above its front-right corner, lit as the lot is,
    // fitted with a dark outline to a tile in a pale shade of tint.
    static std::vector<std::uint8_t> Model(const rr::MeshData& model, glm::vec4 tint);
    // A trail's particles strung along a swoosh, the newest (by the car) at
    // the top right, drawn with the system's sprite, colours and curves.
    static std::vector<std::uint8_t> Trail(const rr::ParticleSettings& trail);
};
