#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rr {

class GameObject;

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
//   view's viewport), shadow included;
// - rotation turns the whole drawing (body, outline, texture, shadow) by that
//   many radians anticlockwise about the body's centre; the clip stays upright.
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
    float rotation = 0;
};

// A set of meshes the overlay shows in 3D at one place of its order: the
// enabled MeshRenderers below root, drawn into [min, max] (screen pixels)
// after the quads before `at` and under those from `at` on, depth-tested among
// themselves only. Their world space is the overlay's (screen pixels, +z into
// the screen); zScale turns their depth into the same pixels, undoing a
// canvas's flat z scale. Lit by a sun along lightDirection, without shadows;
// the colour multiplies every material's.
struct OverlayModel {
    std::size_t at = 0;
    const GameObject* root = nullptr;
    glm::vec2 min{0}, max{0};
    bool clipped = false;
    glm::vec2 clipMin{0}, clipMax{0};
    float zScale = 1.0f;
    float fieldOfView = 0.0f; // vertical degrees across [min, max]; 0 is a parallel projection
    glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};
    glm::vec4 colour{1.0f};
};

// The overlay of one frame: quads drawn in order (painter's), over the 3D scene,
// without depth testing, with models between them. Objects below a screen
// root (a canvas) are the overlay's: the 3D pass skips their meshes and
// particles. Filled by the UI each rendered frame, before the 3D pass; read
// by the renderer.
struct QuadBatch {
    std::vector<Quad> quads;
    std::vector<OverlayModel> models; // by `at`, in order
    std::vector<const GameObject*> screenRoots;

    // Whether object is a screen root or below one.
    bool Owns(const GameObject& object) const;
    // Whether a quad hides every pixel of a width x height frame: a flat
    // colour at full alpha with square corners and no outline, unturned,
    // covering the frame (its clip too). Nothing drawn before it shows.
    bool HidesFrame(int width, int height) const;
    void Clear();
};

} // namespace rr
