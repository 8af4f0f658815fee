#pragma once

#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>

namespace rr {

// The sun's depth image for soft shadows.
//
// Design note. One orthographic map covers the shadow casters the camera can
// see (their bounds clipped to the camera's view up to a distance), looked at
// along the light. Its bounds are rounded out to a coarse world grid and its
// origin snapped to whole texels, so that cars driving about or off the lot
// do not make the shadows of everything else crawl from frame to frame.
// Receivers sample it through four bilinear depth comparisons (the mesh
// shader), which softens edges over a few texels; depths beyond the map count
// as the map's far plane, so ground far below the casters is still shadowed.
class ShadowMap {
public:
    // Needs the GL context current for its whole life.
    explicit ShadowMap(int size);
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Aims the map along lightDirection (unit, the way light travels) at the
    // world box [boundsMin, boundsMax] that must be covered.
    void Fit(glm::vec3 lightDirection, glm::vec3 boundsMin, glm::vec3 boundsMax);
    // Binds the map's framebuffer, clears it, sets the viewport.
    void BeginCasters() const;
    // Binds the depth texture to a texture unit for the receivers.
    void BindTexture(int unit) const;

    int Size() const { return mSize; }
    // World to the light's clip space, for drawing casters.
    const glm::mat4& LightViewProjection() const { return mViewProjection; }
    // World to shadow-map uv and depth in 0..1, for receivers.
    const glm::mat4& WorldToShadow() const { return mWorldToShadow; }
    // World size of one texel: the scale of bias offsets and filter radii.
    float TexelWorldSize() const { return mTexelWorldSize; }

private:
    int mSize;
    GLuint mFramebuffer = 0;
    GLuint mDepth = 0;
    glm::mat4 mViewProjection{1.0f};
    glm::mat4 mWorldToShadow{1.0f};
    float mTexelWorldSize = 0.0f;
};

} // namespace rr
