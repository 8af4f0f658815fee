#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLayer.h"

#include <utility>
#include <vector>

namespace rr {

// A small picture drawn fitted as a square in the middle of a rect: either
// layered rounded rectangles in their own palette (times the tint), or one
// glyph of the icon font in the tint. Where the font has no such glyph, a
// rounded frame in the tint stands in, so a missing glyph shows.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::vector<SpriteLayer> layers) : mLayers(std::move(layers)) {}
    explicit Sprite(char32_t glyph) : mGlyph(glyph) {}

    // The icon font's code point; 0 for a drawn sprite.
    char32_t Glyph() const { return mGlyph; }

    // rect is in screen pixels.
    void Draw(const UiRect& rect, glm::vec4 tint, QuadBatch& batch) const;

private:
    std::vector<SpriteLayer> mLayers;
    char32_t mGlyph = 0;
};

} // namespace rr
