#pragma once

#include <glm/glm.hpp>

// An opaque colour written as the 0xRRGGBB the art's palettes are picked in.
constexpr glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}
