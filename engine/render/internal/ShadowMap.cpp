#include "engine/render/internal/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rr {
namespace {

// Bounds move in steps of this many world units (a lot cell is one).
constexpr float kBoundsGrid = 2.0f;

} // namespace

ShadowMap::ShadowMap(int size) : mSize(size) {
    glGenTextures(1, &mDepth);
    glBindTexture(GL_TEXTURE_2D, mDepth);
    // Sixteen bits: the light's depth range is fitted to the casters, a few
    // lot cells deep, so steps of 1/65536 of it are far finer than the bias;
    // half the memory of a 24-bit map (which a software driver keeps in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Left on unit 0, a comparing depth texture would meet the overlay's
    // colour sampler, which WebGL refuses to draw with.
    glBindTexture(GL_TEXTURE_2D, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteTextures(1, &mDepth);
}

void ShadowMap::Fit(glm::vec3 lightDirection, glm::vec3 boundsMin, glm::vec3 boundsMax) {
    boundsMin = glm::floor(boundsMin / kBoundsGrid) * kBoundsGrid;
    boundsMax = glm::max(glm::ceil(boundsMax / kBoundsGrid) * kBoundsGrid, boundsMin + kBoundsGrid);
    const glm::vec3 centre = (boundsMin + boundsMax) * 0.5f;
    const float reach = glm::length(boundsMax - boundsMin);
    const glm::vec3 up = std::abs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(centre - lightDirection * reach, centre, up);

    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 world((corner & 1) ? boundsMax.x : boundsMin.x,
                              (corner & 2) ? boundsMax.y : boundsMin.y,
                              (corner & 4) ? boundsMax.z : boundsMin.z);
        const glm::vec3 light(view * glm::vec4(world, 1.0f));
        low = glm::min(low, light);
        high = glm::max(high, light);
    }
    // A square map over the larger side keeps texels square; whole-texel
    // steps of its origin keep edges still while the view holds.
    const float side = std::max(high.x - low.x, high.y - low.y);
    mTexelWorldSize = side / static_cast<float>(mSize);
    low.x = std::floor(low.x / mTexelWorldSize) * mTexelWorldSize;
    low.y = std::floor(low.y / mTexelWorldSize) * mTexelWorldSize;
    const glm::mat4 projection =
        glm::orthoLH_NO(low.x, low.x + side, low.y, low.y + side, low.z - 0.5f, high.z + 0.5f);
    mViewProjection = projection * view;
    const glm::mat4 toUnit =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    mWorldToShadow = toUnit * mViewProjection;
}

void ShadowMap::BeginCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, mSize, mSize);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, mDepth);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace rr
