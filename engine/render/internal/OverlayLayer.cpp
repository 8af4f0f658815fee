/*
 * Keeps the drawn overlay in a texture of the frame's size and blends it over the bound
 * framebuffer, redrawing only the rect that differs from what the texture holds. Draw runs the
 * steps in order: BuildKey writes the new batch as bytes and areas, Changed compares them with
 * those of the layer, the rect found is cleared and drawn again, and MarkTiles lists the tiles to
 * composite. The key, areas and tiles describe the texture's present content, so they are replaced
 * only when it is redrawn and are cleared together with it in Release.
 */
#include "engine/render/internal/OverlayLayer.h"

#include "engine/render/TextureRegistry.h"
#include "engine/render/internal/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rr {
namespace {

// Pixels per side of the squares the composite is made of: small enough that
// a HUD's bar and buttons leave most of the frame out, big enough that the
// composite stays a handful of rects.
constexpr int kTile = 32;

// The pixels a quad may touch, as the overlay's vertex shader grows and turns
// it, inside its clip rect; may be empty.
void DrawnArea(const Quad& quad, glm::vec2& low, glm::vec2& high) {
    // One pixel is added beyond the shadow on each side. A quad from (10,10) to (50,30) with a
    // shadow of 4 offset by (0,3) gives (5,5) to (55,38).
    const float grow = quad.shadowSize + 1.0f;
    low = glm::min(quad.min, quad.min + quad.shadowOffset) - grow;
    high = glm::max(quad.max, quad.max + quad.shadowOffset) + grow;
    // The grown rect, shadow offset included, turns about the quad's own centre; the result is the
    // box round its four turned corners.
    if (quad.rotation != 0.0f) {
        const glm::vec2 centre = (quad.min + quad.max) * 0.5f;
        const float c = std::cos(quad.rotation);
        const float s = std::sin(quad.rotation);
        glm::vec2 turnedLow(INFINITY);
        glm::vec2 turnedHigh(-INFINITY);
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec2 away =
                glm::vec2((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y) - centre;
            const glm::vec2 turned = centre + glm::vec2(c * away.x - s * away.y, s * away.x + c * away.y);
            turnedLow = glm::min(turnedLow, turned);
            turnedHigh = glm::max(turnedHigh, turned);
        }
        low = turnedLow;
        high = turnedHigh;
    }
    // Applied last because the clip rect does not turn with the quad. A quad wholly outside it
    // ends with low not below high, which later reads as empty.
    if (quad.clipped) {
        low = glm::max(low, glm::floor(quad.clipMin));
        high = glm::min(high, glm::ceil(quad.clipMax));
    }
}

} // namespace

std::unique_ptr<OverlayLayer> OverlayLayer::Create() {
    auto program = GlProgram::Create("overlay layer", shaders::kLayerVertex, shaders::kLayerFragment);
    if (!program) {
        return nullptr;
    }
    return std::unique_ptr<OverlayLayer>(new OverlayLayer(std::move(program)));
}

OverlayLayer::OverlayLayer(std::unique_ptr<GlProgram> program) : mProgram(std::move(program)) {
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mTileBuffer);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mTileBuffer);
    // The only attribute is one rect per instance, so the strip's four corners must come from the
    // vertex shader itself.
    glEnableVertexAttribArray(0);
    glVertexAttribDivisor(0, 1);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glBindVertexArray(0);
    mProgram->Use();
    mProgram->Set("uLayer", 0);
}

OverlayLayer::~OverlayLayer() {
    Release();
    glDeleteBuffers(1, &mTileBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

// A zero mTexture makes Changed answer the whole frame, so the next Draw builds everything anew.
// The program, vertex array and tile buffer are kept.
void OverlayLayer::Release() {
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteTextures(1, &mTexture);
    mFramebuffer = mTexture = 0;
    mWidth = mHeight = 0;
    mKey.clear();
    mAreas.clear();
    mTiles.clear();
}

void OverlayLayer::Fit(int width, int height) {
    if (width == mWidth && height == mHeight && mTexture != 0) {
        return;
    }
    if (mTexture == 0) {
        glGenTextures(1, &mTexture);
        glGenFramebuffers(1, &mFramebuffer);
    }
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // New storage has undefined content; it gets drawn whole, since a changed size also changes
    // the header of the key that Changed compares.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    mWidth = width;
    mHeight = height;
}

// Every field that reaches the overlay's shader, and the version of every
// texture it samples (a glyph atlas grows under the same id), one record of
// the same size per quad, so that records compare one by one.
void OverlayLayer::BuildKey(const QuadBatch& batch, int width, int height) {
    mNextKey.clear();
    mNextAreas.clear();
    // Copies field by field rather than whole quads, so padding between a Quad's fields never
    // enters the comparison.
    const auto append = [this](const auto& value) {
        const std::size_t at = mNextKey.size();
        mNextKey.resize(at + sizeof value);
        std::memcpy(mNextKey.data() + at, &value, sizeof value);
    };
    append(width);
    append(height);
    const glm::vec2 frame(static_cast<float>(width), static_cast<float>(height));
    for (const Quad& quad : batch.quads) {
        append(quad.min);
        append(quad.max);
        append(quad.colour);
        append(quad.cornerRadius);
        append(quad.outlineWidth);
        append(quad.outlineColour);
        append(quad.shadowSize);
        append(quad.shadowColour);
        append(quad.shadowOffset);
        append(quad.texture);
        append(quad.uvMin);
        append(quad.uvMax);
        append(static_cast<unsigned char>((quad.alphaTexture ? 1 : 0) | (quad.clipped ? 2 : 0)));
        // A clip rect that is not in force is written as zeros, so leftover values cannot cause a
        // redraw.
        append(quad.clipped ? quad.clipMin : glm::vec2(0.0f));
        append(quad.clipped ? quad.clipMax : glm::vec2(0.0f));
        append(quad.rotation);
        const Texture* texture = quad.texture != 0 ? TextureRegistry::Get(quad.texture) : nullptr;
        append(texture != nullptr ? texture->version : std::uint64_t{0});
        glm::vec2 low;
        glm::vec2 high;
        DrawnArea(quad, low, high);
        // Clamping leaves a quad off the frame with an empty area: x from 900 to 950 in a frame
        // 800 wide becomes 800 to 800.
        mNextAreas.emplace_back(glm::clamp(low, glm::vec2(0.0f), frame),
                                glm::clamp(high, glm::vec2(0.0f), frame));
    }
}

PixelRect OverlayLayer::Changed(int width, int height) const {
    const PixelRect whole{{0, 0}, {width, height}};
    constexpr std::size_t kHeader = 2 * sizeof(int);
    if (mTexture == 0 || mAreas.size() != mNextAreas.size() || mKey.size() != mNextKey.size() ||
        std::memcmp(mKey.data(), mNextKey.data(), kHeader) != 0) {
        return whole;
    }
    if (mAreas.empty()) {
        return {};
    }
    // Each record has the same size, so the division is exact and record i of both keys describes
    // the quad at the same place in the order.
    const std::size_t record = (mKey.size() - kHeader) / mAreas.size();
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (std::size_t i = 0; i < mAreas.size(); ++i) {
        const std::size_t at = kHeader + i * record;
        if (std::memcmp(mKey.data() + at, mNextKey.data() + at, record) == 0) {
            continue;
        }
        // Both places count: the old one to wipe the quad, the new one to show it. A move from x
        // 10-20 to x 50-60 redraws 10-60.
        for (const glm::vec4& area : {mAreas[i], mNextAreas[i]}) {
            if (area.x < area.z && area.y < area.w) {
                low = glm::min(low, glm::vec2(area));
                high = glm::max(high, glm::vec2(area.z, area.w));
            }
        }
    }
    // When no changed quad has pixels in the frame the bounds are still infinite and must not
    // reach the conversion to int.
    if (!(low.x < high.x && low.y < high.y)) {
        return {};
    }
    return {glm::ivec2(glm::floor(low)), glm::ivec2(glm::ceil(high))};
}

// The tiles any quad touches, joined into runs along each row of tiles.
void OverlayLayer::MarkTiles(int width, int height) {
    // Rounded up, so a frame 100 wide has 4 columns, the last one 4 pixels wide.
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    mTouched.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (const glm::vec4& area : mAreas) {
        if (!(area.x < area.z && area.y < area.w)) {
            continue;
        }
        const glm::ivec2 first(glm::floor(glm::vec2(area) / static_cast<float>(kTile)));
        // The area's end is exclusive, hence the ceil minus 1: x from 40 to 64 touches only tile
        // 1, x from 40 to 70 tiles 1 and 2.
        const glm::ivec2 last =
            glm::min(glm::ivec2(glm::ceil(glm::vec2(area.z, area.w) / static_cast<float>(kTile))) - 1,
                     glm::ivec2(columns - 1, rows - 1));
        for (int row = first.y; row <= last.y; ++row) {
            const auto from = mTouched.begin() + static_cast<std::ptrdiff_t>(row * columns + first.x);
            std::fill(from, from + (last.x - first.x + 1), std::uint8_t{1});
        }
    }
    mTiles.clear();
    for (int row = 0; row < rows; ++row) {
        const auto touched = [&](int column) {
            return mTouched[static_cast<std::size_t>(row * columns + column)] != 0;
        };
        for (int column = 0; column < columns;) {
            if (!touched(column)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && touched(column)) {
                ++column;
            }
            mTiles.emplace_back(start * kTile, row * kTile, std::min(column * kTile, width),
                                std::min((row + 1) * kTile, height));
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, mTileBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mTiles.size() * sizeof(glm::vec4)),
                 mTiles.empty() ? nullptr : mTiles.data(), GL_STATIC_DRAW);
}

int OverlayLayer::Draw(const QuadBatch& batch, int width, int height, OverlayRenderer& quads,
                       TextureCache& textures) {
    BuildKey(batch, width, height);
    const PixelRect changed = Changed(width, height);
    mReused = !(changed.min.x < changed.max.x && changed.min.y < changed.max.y);
    mRedrawn = mReused ? PixelRect{} : changed;
    int drawCalls = 0;
    if (!mReused) {
        // Read before Fit, which may bind the layer's own framebuffer, so that the caller's can be
        // bound again for the composite.
        GLint composed = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &composed);
        Fit(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glViewport(0, 0, width, height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(changed.min.x, changed.min.y, changed.max.x - changed.min.x, changed.max.y - changed.min.y);
        // The scissor limits the clear too. The whole batch is then drawn again inside the rect,
        // since unchanged quads that overlap it were wiped as well.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawCalls += quads.Draw(batch, 0, batch.quads.size(), width, height, textures, changed);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(composed));
        // Without a redraw nothing is swapped, so the next batch is still compared with the one in
        // the texture.
        std::swap(mKey, mNextKey);
        std::swap(mAreas, mNextAreas);
        MarkTiles(width, height);
    }
    if (mTiles.empty()) {
        return drawCalls;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The layer holds premultiplied colour, so that is added as it is and the scene is scaled by
    // the remaining alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram->Use();
    mProgram->Set("uScreenSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindVertexArray(mVertexArray);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(mTiles.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return drawCalls + 1;
}

} // namespace rr
