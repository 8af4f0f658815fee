#pragma once

#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>

namespace rr {

// The offscreen framebuffers a frame is drawn through: a scene buffer (colour
// + depth) for the 3D passes, then a plain colour buffer that receives the
// scene (resolved from multisampling, or filtered by FXAA, or copied), takes
// the overlay (its depth buffer serves the overlay's 3D models), and is either copied to the window or read
// back. Going through the plain buffer lets the window's own framebuffer have any format, and makes a shown
// frame and a captured one the same pixels. The scene buffer may be smaller than the plain one (a reduced
// render scale): the finished scene is then stretched into it with linear filtering, through a scene-sized
// buffer where a filter or a multisample resolve needs one first. Resized lazily to the frame's size. Needs
// the GL context current for its whole life.
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the plain buffer width x height and the scene buffer scene.x x
    // scene.y (at most as big); samples > 1 makes the scene buffer
    // multisampled, otherwise its colour is a texture a filter can read.
    // False (logged once) when the driver refuses them.
    bool Prepare(int width, int height, glm::ivec2 scene, int samples);
    // Binds the scene buffer for drawing.
    void BindScene() const;
    // Copies (resolving samples, stretching) the scene into the plain buffer,
    // and binds that for drawing and reading.
    void Resolve() const;
    // Binds a scene-sized buffer for a filter pass reading SceneTexture() to
    // draw into; Upscale() then carries its picture to the plain buffer.
    void BindFiltered() const;
    // Stretches what BindFiltered() received into the plain buffer (nothing
    // to do at full scale, where that was the plain buffer), and binds the
    // plain buffer for drawing and reading.
    void Upscale() const;
    // The scene's colour as a texture; 0 when multisampled.
    GLuint SceneTexture() const { return mSceneTexture; }
    // Copies the plain buffer to framebuffer `target` (0 is the window's) of
    // the same size.
    void CopyTo(GLuint target) const;
    // Whether the finished scene and the overlay go straight to the window's
    // framebuffer instead of the plain buffer: one full-size copy less, for
    // a frame whose overlay needs no depth buffer. Set after Prepare, each frame.
    void ComposeOnWindow(bool onWindow) { mComposed = onWindow ? 0 : mPlainFramebuffer; }
    bool ComposesOnWindow() const { return mComposed == 0; }

private:
    void Release();
    bool Scaled() const { return mScene != glm::ivec2(mWidth, mHeight); }
    // Binds the buffer the frame is composed in: the plain one or the window's.
    void BindComposed() const;
    static void Blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize, GLenum filter);

    int mWidth = 0;
    int mHeight = 0;
    glm::ivec2 mScene{0};
    int mSamples = 0;
    bool mFailed = false;
    GLuint mSceneFramebuffer = 0;
    GLuint mSceneColour = 0;  // renderbuffer, when multisampled
    GLuint mSceneTexture = 0; // texture, when not
    GLuint mSceneDepth = 0;
    GLuint mPlainFramebuffer = 0;
    GLuint mPlainColour = 0;
    GLuint mPlainDepth = 0; // when multisampled or scaled; else the scene's depth serves
    GLuint mComposed = 0;   // mPlainFramebuffer, or 0 for the window's
    // Scene-sized, when scaled: the filter's output or the resolved samples.
    GLuint mFilteredFramebuffer = 0;
    GLuint mFilteredColour = 0;
};

} // namespace rr
