#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>

namespace rr {

// A filled rectangle: plain colour with rounded corners, an inner outline and
// a drop shadow, or a sprite (a TextureRegistry image, or part of one through
// uvMin/uvMax) multiplied by the colour. Lengths are canvas units.
class Image final : public ComponentOf<Image, Graphic> {
public:
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float shadowSize = 0.0f; // blur; 0: no shadow
    glm::vec4 shadowColour{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec2 shadowOffset{0.0f, -8.0f};
    std::uint32_t sprite = 0; // TextureRegistry id; 0: plain colour
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    // Sizes the rect to the sprite's pixels (its uv part), one canvas unit per
    // pixel, the canvas's reference density. Without a sprite: a warning.
    void SetNativeSize();

    void Populate(QuadBatch& batch, const UiElement& element) override;
};

} // namespace rr
