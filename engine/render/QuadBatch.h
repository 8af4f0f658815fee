#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rr {

// One screen-space rectangle of the 2D overlay. Coordinates are screen pixels
// with the origin at the bottom-left of the window. Colours are straight
// (non-premultiplied) alpha, RGBA in 0..1.
//
// How a renderer draws one:
// - the body covers [min, max]; corners are rounded with cornerRadius pixels
//   (clamped to half the shorter side), edges anti-aliased over about one pixel;
// - outlineWidth > 0 paints a band of that width *inside* the body's edge in
//   outlineColour (the rect does not grow);
// - shadowSize > 0 paints, before the body, the same rounded shape shifted by
//   shadowOffset and blurred over shadowSize pixels, in shadowColour (the drawn
//   area grows by shadowSize + |shadowOffset|);
// - texture != 0 samples that TextureRegistry id between uvMin (at min) and uvMax
//   (at max), v = 0 being the texture's first row; the sample is multiplied with
//   colour. alphaTexture = true means a one-channel coverage texture (glyphs):
//   the result is colour with alpha times coverage;
// - clipped = true draws only the pixels inside [clipMin, clipMax] (a scroll
//   view's viewport), shadow included.
struct Quad {
    glm::vec2 min, max;
    glm::vec4 colour;
    float cornerRadius = 0;
    float outlineWidth = 0;
    glm::vec4 outlineColour{0};
    float shadowSize = 0;
    glm::vec4 shadowColour{0};
    glm::vec2 shadowOffset{0};
    std::uint32_t texture = 0;
    glm::vec2 uvMin{0}, uvMax{1};
    bool alphaTexture = false;
    bool clipped = false;
    glm::vec2 clipMin{0}, clipMax{0};
};

// The overlay of one frame: quads drawn in order (painter's), over the 3D scene,
// without depth testing. Filled by the UI each rendered frame, read by the renderer.
struct QuadBatch {
    std::vector<Quad> quads;
};

} // namespace rr
