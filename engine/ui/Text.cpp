/*
 * Turns a label's fields into glyph and icon quads, doing layout in canvas units and drawing in
 * screen pixels. Populate and Layout share one cached layout through LayoutFor, which lays out
 * again only when an input that affects positions has changed. Colours and outline are applied at
 * drawing time, so animating them costs no new layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextSprites.h"

#include <array>
#include <cmath>

namespace rr {

TextStyle Text::Style() const {
    return {face, fontSize, alignment, wrap, lineSpacing};
}

float Text::CanvasScale() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

const TextLayout& Text::LayoutFor(glm::vec2 box, float pixelsPerUnit) {
    const TextStyle style = Style();
    const int bucket = FontAtlas::SizeBucket(fontSize * pixelsPerUnit);
    // pixelsPerUnit counts only through its bucket, so a small scale change that stays in the same
    // bucket reuses the layout. The returned reference is to mLayout, whose contents the next miss
    // replaces.
    if (text != mLaidText || !(style == mLaidStyle) || box != mLaidBox || bucket != mLaidBucket) {
        mLayout = LayOutText(text, style, box, pixelsPerUnit);
        mLaidText = text;
        mLaidStyle = style;
        mLaidBox = box;
        mLaidBucket = bucket;
    }
    return mLayout;
}

const TextLayout& Text::Layout() {
    RectTransform* rect = GetComponent<RectTransform>();
    // Without a RectTransform the box is zero, which LayOutText takes as having no wrapping width.
    const glm::vec2 box = rect != nullptr ? rect->Size() : glm::vec2(0.0f);
    return LayoutFor(box, CanvasScale());
}

float Text::PreferredWidth() {
    TextStyle style = Style();
    style.wrap = false;
    // Bypasses the cache, since storing this unwrapped layout would evict the one that drawing
    // uses; each call lays the text out anew.
    return LayOutText(text, style, glm::vec2(0.0f), CanvasScale()).size.x;
}

float Text::PreferredHeight() {
    return Layout().size.y;
}

void Text::Populate(QuadBatch& batch, const UiElement& element) {
    const glm::vec4 colourNow = DrawColour();
    if (colourNow.a <= 0.0f || text.empty()) {
        return;
    }
    const glm::vec2 scale = element.pixelsPerUnit;
    if (scale.x <= 0.0f || scale.y <= 0.0f) {
        return;
    }
    // The screen rect is brought back to canvas units: 600 pixels at 2 per unit is a box of 300.
    // The check above keeps zero out of the division.
    const TextLayout& layout = LayoutFor(element.screenRect.Size() / scale, scale.y);
    const glm::vec2 origin = element.screenRect.min;

    const auto emit = [&](const LaidGlyph& glyph, glm::vec2 offset, glm::vec4 tint) {
        Quad quad;
        // Whole pixels: the bitmap was rasterised at about this size, so it maps texel to pixel.
        quad.min = glm::round(origin + glyph.min * scale + offset);
        quad.max = quad.min + (glyph.max - glyph.min) * scale;
        quad.colour = tint;
        quad.texture = glyph.texture;
        quad.uvMin = glyph.uvMin;
        quad.uvMax = glyph.uvMax;
        quad.alphaTexture = true;
        batch.quads.push_back(quad);
    };

    if (outlineWidth > 0.0f) {
        // Eight offset copies under the text make an outline without a distance field.
        static constexpr float kDiagonal = 0.70710678f;
        static constexpr std::array<glm::vec2, 8> kDirections = {glm::vec2{1, 0},
                                                                 {-1, 0},
                                                                 {0, 1},
                                                                 {0, -1},
                                                                 {kDiagonal, kDiagonal},
                                                                 {-kDiagonal, kDiagonal},
                                                                 {kDiagonal, -kDiagonal},
                                                                 {-kDiagonal, -kDiagonal}};
        // The text's current alpha scales the outline's, so both fade together, while the text's
        // own hue is left out.
        const glm::vec4 tint = outlineColour * glm::vec4(glm::vec3(WidgetTint()), colourNow.a);
        // An outlineWidth of 3 at 2 pixels per unit reaches 6 pixels; the diagonal copies move
        // about 4.24 on each axis, which is the same distance.
        const float reach = outlineWidth * scale.y;
        for (const glm::vec2 direction : kDirections) {
            for (const LaidGlyph& glyph : layout.glyphs) {
                emit(glyph, direction * reach, tint);
            }
        }
    }
    for (const LaidGlyph& glyph : layout.glyphs) {
        emit(glyph, glm::vec2(0.0f), colourNow);
    }
    // Inline sprites keep their own palette; only the opacity and the widget tint reach them.
    const glm::vec4 iconTint(glm::vec3(WidgetTint()), colourNow.a);
    for (const LaidIcon& icon : layout.icons) {
        TextSprites::Get(icon.sprite)
            .Draw({origin + icon.min * scale, origin + icon.max * scale}, iconTint, batch);
    }
}

} // namespace rr
