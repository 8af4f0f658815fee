#pragma once

namespace rr {

// How much of the picture a live frame pays for. The overlay is always drawn
// at the window's own pixels; only the 3-D scene shrinks.
struct RenderQuality {
    // Scene pixels per window pixel along each side (0 < scale <= 1); the
    // scene is drawn that much smaller and stretched, filtered, to the window.
    float scale = 1.0f;
    // A shadow map of half the side, looked up by one filtered comparison per
    // pixel instead of nine: coarser, harder shadow edges for a lighter fill.
    bool cheapShadows = false;

    bool operator==(const RenderQuality&) const = default;
};

} // namespace rr
