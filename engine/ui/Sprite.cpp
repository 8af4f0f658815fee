/*
 * Turns a sprite into quads appended to a batch, fitted to the largest centred square of the given
 * rect. Draw picks the path: a sprite with layers scales them up from the unit square, and one
 * without goes to the icon atlas by code point, falling back to a frame when the atlas lacks it.
 * Nothing is kept in the sprite between calls.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

void DrawLayers(const std::vector<SpriteLayer>& layers, glm::vec2 origin, float side, glm::vec4 tint,
                QuadBatch& batch) {
    for (const SpriteLayer& layer : layers) {
        Quad quad;
        quad.min = origin + layer.min * side;
        quad.max = origin + layer.max * side;
        quad.colour = layer.colour * tint;
        quad.cornerRadius = layer.radius * side;
        quad.outlineWidth = layer.outline * side;
        quad.outlineColour = layer.outlineColour * tint;
        batch.quads.push_back(quad);
    }
}

// A rounded frame in the tint, where the icon font has no glyph to offer.
void DrawPlaceholder(glm::vec2 origin, float side, glm::vec4 tint, QuadBatch& batch) {
    Quad quad;
    quad.min = origin + glm::vec2(0.15f * side);
    quad.max = origin + glm::vec2(0.85f * side);
    quad.colour = glm::vec4(glm::vec3(tint), 0.0f);
    quad.cornerRadius = 0.12f * side;
    // At least one pixel thick: a side of 10 would otherwise give 0.8.
    quad.outlineWidth = std::max(1.0f, 0.08f * side);
    quad.outlineColour = tint;
    batch.quads.push_back(quad);
}

void DrawGlyph(char32_t codepoint, glm::vec2 origin, float side, glm::vec4 tint, QuadBatch& batch) {
    FontAtlas& atlas = FontAtlas::Get(FontFace::Icons);
    if (!atlas.HasGlyph(codepoint)) {
        DrawPlaceholder(origin, side, tint, batch);
        return;
    }
    const float target = 0.9f * side;
    // Glyph boxes are not em-sized: fetch once, then at the size whose box fills the target.
    int bucket = FontAtlas::SizeBucket(target);
    const Glyph* glyph = &atlas.GetGlyph(codepoint, bucket);
    float extent = std::max(glyph->size.x, glyph->size.y);
    if (extent > 0.0f) {
        // With a target of 90, bucket 90 and a box 60 on its longer side, this asks for size 135,
        // whose box should come out near 90.
        const int better = FontAtlas::SizeBucket(static_cast<float>(bucket) * target / extent);
        if (better != bucket) {
            bucket = better;
            glyph = &atlas.GetGlyph(codepoint, bucket);
            extent = std::max(glyph->size.x, glyph->size.y);
        }
    }
    // A glyph without a box draws nothing, and this check also keeps the division below from
    // dividing by zero.
    if (extent <= 0.0f) {
        return;
    }
    const glm::vec2 size = glyph->size * (target / extent);
    Quad quad;
    // Only the corner is rounded; max follows from it, so the size is not altered.
    quad.min = glm::round(origin + (glm::vec2(side) - size) * 0.5f);
    quad.max = quad.min + size;
    quad.colour = tint;
    quad.texture = glyph->texture;
    quad.uvMin = glyph->uvMin;
    quad.uvMax = glyph->uvMax;
    quad.alphaTexture = true;
    batch.quads.push_back(quad);
}

} // namespace

void Sprite::Draw(const UiRect& rect, glm::vec4 tint, QuadBatch& batch) const {
    const glm::vec2 size = rect.Size();
    const float side = std::min(size.x, size.y);
    if (side <= 0.0f) {
        return;
    }
    // A 200 by 100 rect gives side 100 and an origin 50 in from the left.
    const glm::vec2 origin = rect.min + (size - glm::vec2(side)) * 0.5f;
    if (!mLayers.empty()) {
        DrawLayers(mLayers, origin, side, tint, batch);
    } else {
        DrawGlyph(mGlyph, origin, side, tint, batch);
    }
}

} // namespace rr
