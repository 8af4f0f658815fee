#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/OverlayRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class TextureCache;

// The overlay drawn into a layer of the frame's size and composited from it,
// redrawn only where it changed. Outlined text is nine copies of every glyph,
// and a button's shadow and outline are worked out per pixel: a software
// rasteriser pays that at the window's full size every frame, though most of
// a puzzle's HUD holds still (a tutorial hand or a counter moves, not the
// bar). The layer keeps the quads as the overlay draws them (premultiplied,
// over nothing); when the quads are the same ones in the same order, only the
// rect around those that changed (where they were and where they are) is
// cleared and drawn again, and only the tiles any quad touches are
// composited. Where two partly transparent quads overlap over the scene the
// layer rounds their sum once, so such pixels may land a level from the
// directly drawn ones. Needs the GL context current for its whole life.
class OverlayLayer {
public:
    // nullptr (logged) when the shaders do not build.
    static std::unique_ptr<OverlayLayer> Create();
    OverlayLayer(const OverlayLayer&) = delete;
    OverlayLayer& operator=(const OverlayLayer&) = delete;
    ~OverlayLayer();

    // Draws every quad of batch (which holds no models) over the bound
    // framebuffer of width x height pixels: from the layer when the quads and
    // their textures are what it holds, otherwise redrawn into it first.
    // Returns the draw calls made.
    int Draw(const QuadBatch& batch, int width, int height, OverlayRenderer& quads, TextureCache& textures);
    // Gives the layer's pixels back (a full-quality frame needs none); the
    // next Draw redraws it whole.
    void Release();
    // Whether the last Draw composited the layer without redrawing any of it.
    bool Reused() const { return mReused; }
    // The pixels the last Draw redrew in the layer (empty when reused).
    PixelRect Redrawn() const { return mRedrawn; }

private:
    explicit OverlayLayer(std::unique_ptr<GlProgram> program);
    void Fit(int width, int height);
    void BuildKey(const QuadBatch& batch, int width, int height);
    // What changed since the layer was drawn: nothing (an empty rect), some
    // quads (the rect around them), or the whole frame.
    PixelRect Changed(int width, int height) const;
    void MarkTiles(int width, int height);

    std::unique_ptr<GlProgram> mProgram;
    GLuint mFramebuffer = 0;
    GLuint mTexture = 0;
    GLuint mVertexArray = 0;
    GLuint mTileBuffer = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mReused = false;
    PixelRect mRedrawn;
    // What the layer holds: the frame's size, then one record per quad.
    std::vector<unsigned char> mKey;
    std::vector<unsigned char> mNextKey;
    std::vector<glm::vec4> mAreas; // per quad the layer holds: the pixels it may touch
    std::vector<glm::vec4> mNextAreas;
    std::vector<glm::vec4> mTiles; // rects to composite, pixels: min.xy, max.xy
    std::vector<std::uint8_t> mTouched;
};

} // namespace rr
