/*
 * Creates, sizes and frees the framebuffers of a frame and moves its colour between them with
 * blits. Prepare comes first for a frame with a scene, since it sets the sizes and sample count
 * the other steps read. ComposeOnWindow then stores the destination in mComposed, which Resolve
 * and BindComposed use. A rebuild in Prepare drops the plain buffer too, so the destination has to
 * be chosen again afterwards.
 */
#include "engine/render/internal/FrameTarget.h"

#include "engine/base/Log.h"

#include <string>

namespace rr {

FrameTarget::~FrameTarget() {
    Release();
}

// OpenGL ignores the name 0 in delete calls, so this works on an empty or half-built target.
// Zeroing the names makes a second call harmless and tells Prepare and MakePlain to build again.
void FrameTarget::Release() {
    glDeleteFramebuffers(1, &mSceneFramebuffer);
    glDeleteRenderbuffers(1, &mSceneColour);
    glDeleteTextures(1, &mSceneTexture);
    glDeleteRenderbuffers(1, &mSceneDepth);
    glDeleteFramebuffers(1, &mPlainFramebuffer);
    glDeleteRenderbuffers(1, &mPlainColour);
    glDeleteRenderbuffers(1, &mPlainDepth);
    glDeleteFramebuffers(1, &mFilteredFramebuffer);
    glDeleteRenderbuffers(1, &mFilteredColour);
    mSceneFramebuffer = mSceneColour = mSceneTexture = mSceneDepth = mPlainFramebuffer = mPlainColour =
        mPlainDepth = mFilteredFramebuffer = mFilteredColour = 0;
    mWidth = mHeight = mSamples = 0;
    mScene = glm::ivec2(0);
}

namespace {

// Overwrites the name in buffer without deleting it, so it must be 0 on entry. The new storage
// still has to be attached by the caller. Colour and depth of one framebuffer need the same sample
// count to be complete.
void Renderbuffer(GLuint& buffer, GLenum format, int samples, glm::ivec2 size) {
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    }
}

} // namespace

bool FrameTarget::Prepare(int width, int height, glm::ivec2 scene, int samples) {
    // A 0x900 scene in a 1280x720 frame becomes 1x720. Clamping before the comparison below keeps
    // an oversized request from rebuilding the buffers on every call.
    scene = glm::clamp(scene, glm::ivec2(1), glm::ivec2(width, height));
    if (width == mWidth && height == mHeight && scene == mScene && samples == mSamples &&
        mSceneFramebuffer != 0) {
        return true;
    }
    Release();
    glGenFramebuffers(1, &mSceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    if (samples > 1) {
        Renderbuffer(mSceneColour, GL_RGBA8, samples, scene);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mSceneColour);
    } else {
        glGenTextures(1, &mSceneTexture);
        glBindTexture(GL_TEXTURE_2D, mSceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scene.x, scene.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. This texture has only level 0, so it would
        // be incomplete for sampling without this setting.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mSceneTexture, 0);
    }
    Renderbuffer(mSceneDepth, GL_DEPTH_COMPONENT24, samples, scene);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mSceneDepth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // Samples resolve only between buffers of one size: a smaller
    // multisampled scene resolves into a buffer of its own size first.
    if (samples > 1 && scene != glm::ivec2(width, height)) {
        // Colour only, because Blit copies no depth.
        glGenFramebuffers(1, &mFilteredFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFilteredFramebuffer);
        Renderbuffer(mFilteredColour, GL_RGBA8, 1, scene);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mFilteredColour);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stored before the result is judged, since Refused prints these values.
    mWidth = width;
    mHeight = height;
    mScene = scene;
    mSamples = samples;
    return complete || Refused();
}

// Made on the first frame that needs it: a window composing every frame on
// its own framebuffer never pays for its pixels.
bool FrameTarget::MakePlain() {
    // Release zeroes this name, so a resized frame gets a new plain buffer of the right size.
    if (mPlainFramebuffer != 0) {
        return true;
    }
    const glm::ivec2 full(mWidth, mHeight);
    glGenFramebuffers(1, &mPlainFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mPlainFramebuffer);
    Renderbuffer(mPlainColour, GL_RGBA8, 1, full);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mPlainColour);
    // The overlay clears the depth it uses, and the scene's is done with by
    // then: a single-sampled scene of the same size lends the overlay its
    // depth buffer.
    const bool ownDepth = mSamples > 1 || Scaled();
    // Attachments must agree in sample count, and a smaller depth buffer would limit the drawable
    // area. So 4 samples, or a 640x360 scene in a 1280x720 frame, need a separate depth buffer;
    // one sample at full size does not.
    if (ownDepth) {
        Renderbuffer(mPlainDepth, GL_DEPTH_COMPONENT24, 1, full);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              ownDepth ? mPlainDepth : mSceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete || Refused();
}

// Returns false so that callers can end with complete || Refused(). The message must come before
// Release, which zeroes the sizes. mFailed is never reset, so one object logs a single refusal,
// while the next Prepare still tries to build from scratch.
bool FrameTarget::Refused() {
    if (!mFailed) {
        Log::Error("Renderer: the driver refuses a " + std::to_string(mWidth) + "x" +
                   std::to_string(mHeight) + " frame buffer with " + std::to_string(mSamples) + " samples");
    }
    mFailed = true;
    Release();
    return false;
}

bool FrameTarget::ComposeOnWindow(bool onWindow) {
#ifdef __EMSCRIPTEN__
    // In the page a scene blitted straight into the canvas's drawing buffer
    // comes out black, so the page composes on the plain buffer and copies
    // that (one full-size copy more).
    onWindow = false;
#endif
    if (onWindow) {
        mComposed = 0;
        return true;
    }
    // A refusal here releases the scene buffers as well, so the frame cannot carry on with what
    // Prepare made.
    if (!MakePlain()) {
        return false;
    }
    mComposed = mPlainFramebuffer;
    return true;
}

bool FrameTarget::ComposeOverlayOnWindow(int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)width;
    (void)height;
    return false;
#else
    // The viewport comes from the arguments because Prepare may not have run, which leaves mWidth
    // and mHeight at 0 or at an earlier frame's size.
    mComposed = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return true;
#endif
}

void FrameTarget::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    glViewport(0, 0, mScene.x, mScene.y);
}

// Picks one of three routes. In a 1280x720 frame, a scene of the same size takes one blit,
// resolving samples if there are any. A 640x360 scene with 4 samples is resolved at 640x360 and
// then stretched; with one sample it is stretched directly.
void FrameTarget::Resolve() const {
    if (!Scaled()) {
        Blit(mSceneFramebuffer, mScene, mComposed, mScene, GL_NEAREST);
    } else if (mSamples > 1) {
        Blit(mSceneFramebuffer, mScene, mFilteredFramebuffer, mScene, GL_NEAREST);
        Blit(mFilteredFramebuffer, mScene, mComposed, {mWidth, mHeight}, GL_LINEAR);
    } else {
        Blit(mSceneFramebuffer, mScene, mComposed, {mWidth, mHeight}, GL_LINEAR);
    }
    BindComposed();
}

// Leaves different framebuffers bound for reading and drawing, so callers rebind afterwards. The
// scissor test applies to blits, so an enabled scissor rectangle would cut the copy.
void FrameTarget::Blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT, filter);
}

void FrameTarget::BindComposed() const {
    // GL_FRAMEBUFFER sets the read and draw bindings together, undoing the split Blit leaves.
    glBindFramebuffer(GL_FRAMEBUFFER, mComposed);
    glViewport(0, 0, mWidth, mHeight);
}

// Reads the plain buffer whatever mComposed says, so MakePlain must have succeeded since the last
// Release. The target stays bound, with the viewport unchanged.
void FrameTarget::CopyTo(GLuint target) const {
    Blit(mPlainFramebuffer, {mWidth, mHeight}, target, {mWidth, mHeight}, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

} // namespace rr
