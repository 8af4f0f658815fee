#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace rr {

// How a MeshRenderer's surface looks. Plain data, usable headless.
struct Material {
    // Multiplies the mesh's vertex colours (straight alpha, RGBA in 0..1). An
    // alpha below 1 draws the surface blended, after the opaque ones, and
    // keeps it out of the shadow map.
    glm::vec4 colour{1.0f};
    // A TextureRegistry id multiplied in; 0 for none. The mesh's uv (0, 0) is
    // the image's bottom-left corner (v = 1 its first row).
    std::uint32_t texture = 0;
    // Shows colour as is, ignoring light and shadow, and casts none: for
    // signs, glows and UI-like elements in the 3D scene.
    bool unlit = false;
    // Strength of the small highlight the light makes on lit surfaces, 0..1.
    float gloss = 0.25f;
};

} // namespace rr
