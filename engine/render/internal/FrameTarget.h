#pragma once

#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>

namespace rr {

// The offscreen framebuffers a frame is drawn through: a scene buffer (colour
// + depth) for the 3D passes, then the buffer the frame is composed in, which
// receives the scene (resolved from multisampling, or filtered by FXAA, or
// copied) and takes the overlay. That is the window's own framebuffer where
// it can be (one full-size copy less), or a plain colour buffer whose depth
// serves the overlay's 3D models and which is copied to the window or read
// back; a captured frame and a shown one are the same drawing. The scene
// buffer may be smaller (a reduced render scale): the finished scene is then
// stretched with linear filtering, through a scene-sized buffer where a
// multisample resolve needs one first. Resized lazily to the frame's size;
// the plain buffer is made on first use. Needs the GL context current for its
// whole life.
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Sizes the frame width x height and makes the scene buffer scene.x x
    // scene.y (at most as big); samples > 1 makes the scene buffer
    // multisampled, otherwise its colour is a texture a filter can read.
    // False (logged once) when the driver refuses them.
    bool Prepare(int width, int height, glm::ivec2 scene, int samples);
    // Binds the scene buffer for drawing.
    void BindScene() const;
    // Copies (resolving samples, stretching) the scene into the buffer the
    // frame is composed in, and binds that for drawing and reading.
    void Resolve() const;
    // Binds the buffer the frame is composed in, for drawing and reading: a
    // filter pass over a full-size SceneTexture() draws straight into it.
    void BindComposed() const;
    // The scene's colour as a texture; 0 when multisampled.
    GLuint SceneTexture() const { return mSceneTexture; }
    // Copies the plain buffer to framebuffer `target` (0 is the window's) of
    // the same size.
    void CopyTo(GLuint target) const;
    // Whether the finished scene and the overlay go straight to the window's
    // framebuffer instead of the plain buffer: for a shown frame whose
    // overlay needs no depth buffer. Set after Prepare, each frame; false
    // (logged once) when the plain buffer is needed and refused.
    bool ComposeOnWindow(bool onWindow);
    // Binds the window's framebuffer, cleared, for a frame that is all
    // overlay (an opaque panel hides the scene): no scene buffer is drawn,
    // nor made. False in the page, whose canvas is composed through the
    // plain buffer; the frame then takes the usual way.
    bool ComposeOverlayOnWindow(int width, int height);
    bool ComposesOnWindow() const { return mComposed == 0; }

private:
    void Release();
    bool Scaled() const { return mScene != glm::ivec2(mWidth, mHeight); }
    bool MakePlain();
    // Logs the refusal once and lets everything go; false.
    bool Refused();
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
    // Scene-sized, when scaled and multisampled: the resolved samples.
    GLuint mFilteredFramebuffer = 0;
    GLuint mFilteredColour = 0;
};

} // namespace rr
