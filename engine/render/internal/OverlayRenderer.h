#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/render/internal/GlProgram.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace rr {

class TextureCache;

// Whole pixels from min (inclusive) to max (exclusive).
struct PixelRect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};
};

// Draws a QuadBatch over the bound framebuffer: each quad one instance of a
// shader that computes rounded corners, outline and shadow from distances,
// so edges are smooth at any size without multisampling. Consecutive quads
// that share a texture and a clip rect go in one draw call; a clip rect is
// a scissor. Needs the GL context current for
// its whole life.
class OverlayRenderer {
public:
    // nullptr (logged) when the shaders do not build.
    static std::unique_ptr<OverlayRenderer> Create();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;
    ~OverlayRenderer();

    // Draws the quads [begin, end) of batch in order over a framebuffer of
    // width x height pixels, only inside `within` when given; returns the
    // draw calls made.
    int Draw(const QuadBatch& batch, std::size_t begin, std::size_t end, int width, int height,
             TextureCache& textures, const std::optional<PixelRect>& within = std::nullopt);

private:
    struct QuadInstance {
        glm::vec4 rect;
        glm::vec4 colour;
        glm::vec4 outlineColour;
        glm::vec4 shadowColour;
        glm::vec4 params;
        glm::vec4 shadowOffsetRotation; // shadow offset xy, rotation
        glm::vec4 uv;
    };

    explicit OverlayRenderer(std::unique_ptr<GlProgram> program);
    static void BindInstances(std::size_t offset);

    std::unique_ptr<GlProgram> mProgram;
    GLuint mVertexArray = 0;
    GLuint mInstanceBuffer = 0;
    std::vector<QuadInstance> mInstances;
};

} // namespace rr
