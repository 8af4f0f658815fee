#pragma once

#include "engine/render/internal/Gl.h"

namespace rr {

// The offscreen framebuffers a frame is drawn through: a scene buffer (colour
// + depth) for the 3D passes, then a plain colour buffer that receives the
// scene (resolved from multisampling, or filtered by FXAA, or copied), takes
// the overlay (its depth buffer serves the overlay's 3D models), and is either copied to the window or read
// back. Going through the plain buffer lets the window's own framebuffer have any format, and makes a shown
// frame and a captured one the same pixels. Resized lazily to the frame's size. Needs the GL context current
// for its whole life.
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the buffers width x height; samples > 1 makes the scene buffer
    // multisampled, otherwise its colour is a texture a filter can read.
    // False (logged once) when the driver refuses them.
    bool Prepare(int width, int height, int samples);
    // Binds the scene buffer for drawing.
    void BindScene() const;
    // Copies (resolving samples) the scene into the plain buffer, and binds
    // that for drawing and reading.
    void Resolve() const;
    // Binds the plain buffer for drawing and reading, leaving its contents
    // to the caller (a filter pass reading SceneTexture()).
    void BindPlain() const;
    // The scene's colour as a texture; 0 when multisampled.
    GLuint SceneTexture() const { return mSceneTexture; }
    // Copies the plain buffer to framebuffer `target` (0 is the window's) of
    // the same size.
    void CopyTo(GLuint target) const;

private:
    void Release();

    int mWidth = 0;
    int mHeight = 0;
    int mSamples = 0;
    bool mFailed = false;
    GLuint mSceneFramebuffer = 0;
    GLuint mSceneColour = 0;  // renderbuffer, when multisampled
    GLuint mSceneTexture = 0; // texture, when not
    GLuint mSceneDepth = 0;
    GLuint mPlainFramebuffer = 0;
    GLuint mPlainColour = 0;
    GLuint mPlainDepth = 0; // when multisampled; else the scene's depth serves
};

} // namespace rr
