/*
 * Draws icons as quads inside the largest centred square of a rect. Coin, ticket and chest are
 * stacks of coloured layers stored as fractions of the square's side; the other kinds are glyphs
 * from the icon font, with a frame standing in when the font lacks one. Populate passes the
 * element's rect and tint to Draw, which picks the route by kind.
 */
#include "engine/ui/Icon.h"

#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rr {
namespace {

// One layer of a drawn icon, in the unit square of the icon (y up).
struct Layer {
    // Corners as fractions of the side: 0.25 to 0.45 on a side of 200 spans 50 to 90 pixels.
    glm::vec2 min, max;
    glm::vec4 colour;
    float radius = 0.0f; // fraction of the side; 0.5 on a square makes a circle
    // Also a fraction of the side, so borders keep their proportion at any size.
    float outline = 0.0f;
    glm::vec4 outlineColour{0.0f};
};

constexpr glm::vec4 kClear{0.0f};

// Layers are listed back to front, as their quads are appended in this order. The kClear layer has
// no fill and shows only as a ring.
constexpr std::array kCoin = {
    Layer{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.78f, 0.47f, 0.04f, 1.0f}, 0.5f},
    Layer{{0.07f, 0.07f}, {0.93f, 0.93f}, {1.0f, 0.76f, 0.12f, 1.0f}, 0.5f},
    Layer{{0.2f, 0.2f}, {0.8f, 0.8f}, kClear, 0.5f, 0.05f, {0.86f, 0.56f, 0.06f, 1.0f}},
    Layer{{0.25f, 0.58f}, {0.45f, 0.75f}, {1.0f, 1.0f, 1.0f, 0.55f}, 0.5f},
};

constexpr std::array kTicket = {
    Layer{
        {0.04f, 0.18f}, {0.96f, 0.82f}, {1.0f, 0.45f, 0.36f, 1.0f}, 0.12f, 0.04f, {0.8f, 0.25f, 0.22f, 1.0f}},
    Layer{{0.14f, 0.3f}, {0.6f, 0.7f}, {1.0f, 0.86f, 0.46f, 1.0f}, 0.08f},
    Layer{{0.68f, 0.28f}, {0.71f, 0.38f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    Layer{{0.68f, 0.45f}, {0.71f, 0.55f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    Layer{{0.68f, 0.62f}, {0.71f, 0.72f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    Layer{{0.12f, 0.71f}, {0.88f, 0.76f}, {1.0f, 1.0f, 1.0f, 0.3f}, 0.025f},
};

constexpr glm::vec4 kWoodEdge{0.4f, 0.22f, 0.09f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
// The gold bands follow the body and the lid so that they lie over both; the clasp and its keyhole
// come last.
constexpr std::array kChest = {
    Layer{{0.08f, 0.06f}, {0.92f, 0.58f}, {0.62f, 0.36f, 0.16f, 1.0f}, 0.08f, 0.04f, kWoodEdge},
    Layer{{0.06f, 0.52f}, {0.94f, 0.88f}, {0.74f, 0.45f, 0.2f, 1.0f}, 0.16f, 0.04f, kWoodEdge},
    Layer{{0.2f, 0.06f}, {0.3f, 0.88f}, kGold, 0.02f},
    Layer{{0.7f, 0.06f}, {0.8f, 0.88f}, kGold, 0.02f},
    Layer{{0.41f, 0.38f}, {0.59f, 0.62f}, kGold, 0.03f, 0.025f, {0.78f, 0.5f, 0.05f, 1.0f}},
    Layer{{0.485f, 0.43f}, {0.515f, 0.52f}, kWoodEdge, 0.015f},
};

// The tint multiplies fill and outline alike, so one tint recolours or fades the whole icon. It
// acts on each layer separately, so lower layers show through upper ones when the tint is
// translucent.
template <std::size_t N>
void DrawLayers(const std::array<Layer, N>& layers, glm::vec2 origin, float side, glm::vec4 tint,
                QuadBatch& batch) {
    for (const Layer& layer : layers) {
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
    // Keeps the frame at least one pixel wide, which matters for sides below 12.5.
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
        // At side 100 the target is 90; if the glyph's longer side measures 60 at size 90, the
        // second request is for 90 * 90 / 60 = 135.
        const int better = FontAtlas::SizeBucket(static_cast<float>(bucket) * target / extent);
        if (better != bucket) {
            bucket = better;
            // Glyph and extent are replaced together, because the quad's size and texture
            // coordinates must come from the same glyph image.
            glyph = &atlas.GetGlyph(codepoint, bucket);
            extent = std::max(glyph->size.x, glyph->size.y);
        }
    }
    // An empty glyph box draws nothing, and leaving here also keeps the division below from
    // dividing by zero.
    if (extent <= 0.0f) {
        return;
    }
    // Makes up for what the size bucket missed and keeps the aspect: a 120 by 60 box at target 90
    // becomes 90 by 45.
    const glm::vec2 size = glyph->size * (target / extent);
    Quad quad;
    // Rounds the min corner alone to a whole pixel; max follows from it, so rounding moves the
    // glyph without resizing it.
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

void Icon::Populate(QuadBatch& batch, const UiElement& element) {
    const glm::vec4 tint = DrawColour();
    if (tint.a > 0.0f) {
        Draw(kind, element.screenRect, tint, batch);
    }
}

void Icon::Draw(IconKind kind, const UiRect& rect, glm::vec4 tint, QuadBatch& batch) {
    const glm::vec2 size = rect.Size();
    // A 200 by 120 rect gives a side of 120 and an origin 40 in from the left edge.
    const float side = std::min(size.x, size.y);
    if (side <= 0.0f) {
        return;
    }
    const glm::vec2 origin = rect.min + (size - glm::vec2(side)) * 0.5f;
    switch (kind) {
    case IconKind::Coin:
        DrawLayers(kCoin, origin, side, tint, batch);
        return;
    case IconKind::Ticket:
        DrawLayers(kTicket, origin, side, tint, batch);
        return;
    case IconKind::Chest:
        DrawLayers(kChest, origin, side, tint, batch);
        return;
    default:
        DrawGlyph(Codepoint(kind), origin, side, tint, batch);
        return;
    }
}

// Layered kinds return 0, as Draw handles them before it asks for a codepoint. A new glyph kind
// needs its case here.
char32_t Icon::Codepoint(IconKind kind) {
    switch (kind) {
    case IconKind::Heart:
        return 0xF004;
    case IconKind::Gear:
        return 0xF013;
    case IconKind::Shop:
        return 0xF07A;
    case IconKind::Calendar:
        return 0xF073;
    case IconKind::Trophy:
        return 0xF091;
    case IconKind::Lock:
        return 0xF023;
    case IconKind::Check:
        return 0xF00C;
    case IconKind::Replay:
        return 0xF01E;
    case IconKind::Skip:
        return 0xF051;
    case IconKind::Play:
        return 0xF04B;
    case IconKind::Close:
        return 0xF00D;
    case IconKind::Sound:
        return 0xF028;
    case IconKind::Coin:
    case IconKind::Ticket:
    case IconKind::Chest:
        return 0;
    }
    return 0;
}

std::string_view Icon::Name(IconKind kind) {
    static constexpr std::string_view kNames[] = {"coin",   "ticket",   "heart",  "gear",  "shop",
                                                  "chest",  "calendar", "trophy", "lock",  "check",
                                                  "replay", "skip",     "play",   "close", "sound"};
    // The enum value is the index, so kNames must follow the enum's order and gain an entry with
    // each new kind.
    return kNames[static_cast<int>(kind)];
}

} // namespace rr
