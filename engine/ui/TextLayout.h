#pragma once

// Text layout: UTF-8 in, positioned glyph quads out.
//
// Positions are canvas units from the bottom-left of the text's box. Pen
// advances and kerning come from the font's outlines, which scale linearly
// with the size, so where lines break does not depend on the pixel size the
// glyphs are rasterised at (a text popping in with a scale tween never
// re-wraps). Glyph bitmaps are those of the size bucket nearest the on-screen
// size, scaled by the small remaining factor.
//
// Wrapping is greedy: a line breaks at its last space before the box's width
// (the spaces at the break are dropped); a word longer than the whole width
// breaks between characters. '\n' always breaks. A line's width is measured
// to the end of its last non-space character. Text that overflows the box's
// height is drawn anyway (no best fit).
//
// The tag <sprite=N> places inline sprite N of TextSprites, a square of the
// font size, advancing the pen by kSpriteAdvance font sizes; any other text
// in angle brackets, a sprite number TextSprites does not have included, is
// drawn as written so that a typo shows on screen.

#include "engine/render/FontAtlas.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace rr {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    FontFace face = FontFace::Bold;
    float fontSize = 48.0f; // canvas units per em
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f; // times the font's own line height

    bool operator==(const TextStyle&) const = default;
};

struct LaidGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    std::uint32_t texture = 0;
};

struct LaidIcon {
    std::size_t sprite = 0; // of TextSprites
    glm::vec2 min{0.0f}, max{0.0f};
};

struct LaidLine {
    float left = 0.0f;     // x where the line starts after alignment
    float width = 0.0f;    // to the end of its last non-space character
    float baseline = 0.0f; // y of the baseline
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs; // visible glyphs only, in text order
    std::vector<LaidIcon> icons;   // inline sprites, in text order
    std::vector<LaidLine> lines;
    // The widest line, and the block from the first line's ascent to the last
    // line's descent; zero for an empty text.
    glm::vec2 size{0.0f};
};

// How far an inline sprite moves the pen, in font sizes.
inline constexpr float kSpriteAdvance = 1.1f;

// Lays text out in a box of box.x by box.y canvas units (box.x is the wrapping
// width), for a canvas drawn at pixelsPerUnit screen pixels per unit (which
// picks the glyphs' size bucket). Rasterises glyphs it has not met yet.
TextLayout LayOutText(std::string_view text, const TextStyle& style, glm::vec2 box, float pixelsPerUnit);

} // namespace rr
