#include "engine/render/internal/FrameTarget.h"

#include "engine/base/Log.h"

#include <string>

namespace rr {

FrameTarget::~FrameTarget() {
    Release();
}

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

bool FrameTarget::Prepare(int width, int height, glm::ivec2 scene, int samples) {
    scene = glm::clamp(scene, glm::ivec2(1), glm::ivec2(width, height));
    if (width == mWidth && height == mHeight && scene == mScene && samples == mSamples &&
        mSceneFramebuffer != 0) {
        return true;
    }
    Release();
    const bool scaled = scene != glm::ivec2(width, height);
    const auto renderbuffer = [](GLuint& buffer, GLenum format, int count, glm::ivec2 size) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (count > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, size.x, size.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
        }
    };
    const glm::ivec2 full(width, height);
    glGenFramebuffers(1, &mSceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    if (samples > 1) {
        renderbuffer(mSceneColour, GL_RGBA8, samples, scene);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mSceneColour);
    } else {
        glGenTextures(1, &mSceneTexture);
        glBindTexture(GL_TEXTURE_2D, mSceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scene.x, scene.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mSceneTexture, 0);
    }
    renderbuffer(mSceneDepth, GL_DEPTH_COMPONENT24, samples, scene);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mSceneDepth);
    const bool sceneComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &mPlainFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mPlainFramebuffer);
    renderbuffer(mPlainColour, GL_RGBA8, 1, full);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mPlainColour);
    // The overlay clears the depth it uses, and the scene's is done with by
    // then: a single-sampled scene of the same size lends the overlay its
    // depth buffer.
    const bool ownDepth = samples > 1 || scaled;
    if (ownDepth) {
        renderbuffer(mPlainDepth, GL_DEPTH_COMPONENT24, 1, full);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              ownDepth ? mPlainDepth : mSceneDepth);
    const bool plainComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    bool filteredComplete = true;
    if (scaled) {
        glGenFramebuffers(1, &mFilteredFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFilteredFramebuffer);
        renderbuffer(mFilteredColour, GL_RGBA8, 1, scene);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mFilteredColour);
        filteredComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (!sceneComplete || !plainComplete || !filteredComplete) {
        if (!mFailed) {
            Log::Error("Renderer: the driver refuses a " + std::to_string(width) + "x" +
                       std::to_string(height) + " frame buffer with " + std::to_string(samples) + " samples");
        }
        mFailed = true;
        Release();
        return false;
    }
    mWidth = width;
    mHeight = height;
    mScene = scene;
    mComposed = mPlainFramebuffer;
    mSamples = samples;
    return true;
}

void FrameTarget::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    glViewport(0, 0, mScene.x, mScene.y);
}

void FrameTarget::Resolve() const {
    if (!Scaled()) {
        Blit(mSceneFramebuffer, mScene, mComposed, mScene, GL_NEAREST);
    } else if (mSamples > 1) {
        // Samples resolve only between buffers of one size.
        Blit(mSceneFramebuffer, mScene, mFilteredFramebuffer, mScene, GL_NEAREST);
        Upscale();
    } else {
        Blit(mSceneFramebuffer, mScene, mComposed, {mWidth, mHeight}, GL_LINEAR);
    }
    BindComposed();
}

void FrameTarget::BindFiltered() const {
    if (!Scaled()) {
        BindComposed();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFilteredFramebuffer);
    glViewport(0, 0, mScene.x, mScene.y);
}

void FrameTarget::Upscale() const {
    if (Scaled()) {
        Blit(mFilteredFramebuffer, mScene, mComposed, {mWidth, mHeight}, GL_LINEAR);
    }
    BindComposed();
}

void FrameTarget::Blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT, filter);
}

void FrameTarget::BindComposed() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mComposed);
    glViewport(0, 0, mWidth, mHeight);
}

void FrameTarget::CopyTo(GLuint target) const {
    Blit(mPlainFramebuffer, {mWidth, mHeight}, target, {mWidth, mHeight}, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

} // namespace rr
