/*
 * Draws a range of a batch's quads in order, each as one instance of a four-vertex strip. Draw
 * turns the quads into QuadInstance records, uploads them in one go, then walks the range and
 * makes one instanced call for each run of neighbours that share a texture and a clip rect. Before
 * each call it binds the run's texture if it has one, sets the scissor and points the attributes
 * at the run's first record. Blending and the scissor test are switched off again at the end.
 */
#include "engine/render/internal/OverlayRenderer.h"

#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace rr {
namespace {

// The clip rects count only when both quads are clipped; two unclipped ones match whatever theirs
// hold.
bool SameClip(const Quad& a, const Quad& b) {
    return a.clipped == b.clipped && (!a.clipped || (a.clipMin == b.clipMin && a.clipMax == b.clipMax));
}

// Whole pixels that any part of the clip rect touches, inside `within`.
void Scissor(const Quad& quad, const std::optional<PixelRect>& within) {
    if (!quad.clipped && !within) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Without an outer rect the limits start at the extremes of int; the clip rect then narrows
    // them, as a quad with neither has returned above.
    glm::ivec2 min = within ? within->min : glm::ivec2(std::numeric_limits<int>::min());
    glm::ivec2 max = within ? within->max : glm::ivec2(std::numeric_limits<int>::max());
    if (quad.clipped) {
        min = glm::max(min, glm::ivec2(glm::floor(quad.clipMin)));
        max = glm::min(max, glm::ivec2(glm::ceil(quad.clipMax)));
    }
    glEnable(GL_SCISSOR_TEST);
    // A clip rect outside the outer one gives a negative size, which GL rejects; 0 lets nothing
    // through.
    glScissor(min.x, min.y, std::max(max.x - min.x, 0), std::max(max.y - min.y, 0));
}

} // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::Create() {
    auto program = GlProgram::Create("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
    if (!program) {
        return nullptr;
    }
    return std::unique_ptr<OverlayRenderer>(new OverlayRenderer(std::move(program)));
}

OverlayRenderer::OverlayRenderer(std::unique_ptr<GlProgram> program) : mProgram(std::move(program)) {
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mInstanceBuffer);
    glBindVertexArray(mVertexArray);
    // All seven advance per instance, leaving the corners of the strip to the vertex shader. Their
    // pointers are set in BindInstances.
    for (GLuint index = 0; index <= 6; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
    }
    glBindVertexArray(0);
    mProgram->Use();
    mProgram->Set("uTexture", 0);
}

OverlayRenderer::~OverlayRenderer() {
    glDeleteBuffers(1, &mInstanceBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

// Must be called with mVertexArray and mInstanceBuffer bound, as each pointer call records the
// buffer in the vertex array.
void OverlayRenderer::BindInstances(std::size_t offset) {
    constexpr GLsizei kStride = sizeof(QuadInstance);
    const auto attribute = [offset](GLuint index, GLint size, std::size_t field) {
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset + field));
    };
    attribute(0, 4, offsetof(QuadInstance, rect));
    attribute(1, 4, offsetof(QuadInstance, colour));
    attribute(2, 4, offsetof(QuadInstance, outlineColour));
    attribute(3, 4, offsetof(QuadInstance, shadowColour));
    attribute(4, 4, offsetof(QuadInstance, params));
    attribute(5, 4, offsetof(QuadInstance, shadowOffsetRotation));
    attribute(6, 4, offsetof(QuadInstance, uv));
}

int OverlayRenderer::Draw(const QuadBatch& batch, std::size_t begin, std::size_t end, int width, int height,
                          TextureCache& textures, const std::optional<PixelRect>& within) {
    if (begin >= end) {
        return 0;
    }
    mInstances.clear();
    mInstances.reserve(end - begin);
    for (std::size_t index = begin; index < end; ++index) {
        const Quad& quad = batch.quads[index];
        const float textured = quad.texture == 0 ? 0.0f : (quad.alphaTexture ? 2.0f : 1.0f);
        mInstances.push_back(
            {glm::vec4(quad.min, quad.max), quad.colour, quad.outlineColour, quad.shadowColour,
             glm::vec4(quad.cornerRadius, quad.outlineWidth, quad.shadowSize, textured),
             glm::vec4(quad.shadowOffset, quad.rotation, 0.0f), glm::vec4(quad.uvMin, quad.uvMax)});
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram->Use();
    mProgram->Set("uScreenSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstances.size() * sizeof(QuadInstance)),
                 mInstances.data(), GL_STREAM_DRAW);

    int drawCalls = 0;
    std::size_t first = begin;
    while (first < end) {
        const Quad& head = batch.quads[first];
        const std::uint32_t texture = head.texture;
        std::size_t last = first + 1;
        // Only neighbours are joined, because blending depends on the order. Under one clip rect,
        // textures 5, 5, 0, 5 make three runs and so three draw calls.
        while (last < end && batch.quads[last].texture == texture && SameClip(batch.quads[last], head)) {
            ++last;
        }
        if (texture != 0) {
            textures.Bind(texture);
        }
        Scissor(head, within);
        // This draw call has no argument for a first instance, so the attribute pointers move
        // instead: a run starting 3 quads after begin reads from 3 records into the buffer.
        BindInstances((first - begin) * sizeof(QuadInstance));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(last - first));
        ++drawCalls;
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return drawCalls;
}

} // namespace rr
