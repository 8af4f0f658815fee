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
    mSceneFramebuffer = mSceneColour = mSceneTexture = mSceneDepth = mPlainFramebuffer = mPlainColour =
        mPlainDepth = 0;
    mWidth = mHeight = mSamples = 0;
}

bool FrameTarget::Prepare(int width, int height, int samples) {
    if (width == mWidth && height == mHeight && samples == mSamples && mSceneFramebuffer != 0) {
        return true;
    }
    Release();
    const auto renderbuffer = [&](GLuint& buffer, GLenum format, int count) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (count > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        }
    };
    glGenFramebuffers(1, &mSceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    if (samples > 1) {
        renderbuffer(mSceneColour, GL_RGBA8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mSceneColour);
    } else {
        glGenTextures(1, &mSceneTexture);
        glBindTexture(GL_TEXTURE_2D, mSceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mSceneTexture, 0);
    }
    renderbuffer(mSceneDepth, GL_DEPTH_COMPONENT24, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mSceneDepth);
    const bool sceneComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &mPlainFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mPlainFramebuffer);
    renderbuffer(mPlainColour, GL_RGBA8, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mPlainColour);
    // The overlay clears the depth it uses, and the scene's is done with by
    // then: a single-sampled scene lends the overlay its depth buffer.
    if (samples > 1) {
        renderbuffer(mPlainDepth, GL_DEPTH_COMPONENT24, 1);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              samples > 1 ? mPlainDepth : mSceneDepth);
    const bool plainComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (!sceneComplete || !plainComplete) {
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
    mSamples = samples;
    return true;
}

void FrameTarget::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
}

void FrameTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mSceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mPlainFramebuffer);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindPlain();
}

void FrameTarget::BindPlain() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mPlainFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
}

void FrameTarget::CopyTo(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mPlainFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

} // namespace rr
