/*
 * Computes how solid a particle picture is at a point of its quad, choosing one shape function by
 * sprite. The shapes turn a distance or curve value into coverage through Smoothstep, whose narrow
 * bands give crisp edges and whose wide ones give a glow.
 */
#include "engine/render/ParticleSprite.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rr {
namespace {

// Each function here has its twin, line for line, in the particle fragment
// shader (Shaders.cpp); change both together.

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Soft(glm::vec2 p) {
    return 1.0f - Smoothstep(0.45f, 1.0f, glm::length(p));
}

float Star(glm::vec2 p) {
    const float sector = glm::two_pi<float>() / 5.0f;
    // Measured from +y, so one point is upright; the half-sector shift puts each point mid-sector.
    // Straight up, fromPoint is 0 and reach 0.95; 36 degrees away they are 1 and 0.4.
    const float angle = std::atan2(p.x, p.y) + 0.5f * sector;
    const float fromPoint =
        std::abs(angle - sector * std::floor(angle / sector) - 0.5f * sector) / (0.5f * sector);
    const float reach = 0.95f - 0.55f * fromPoint;
    return 1.0f - Smoothstep(reach - 0.1f, reach, glm::length(p));
}

float Heart(glm::vec2 p) {
    const glm::vec2 q = p * 1.25f + glm::vec2(0.0f, 0.15f);
    const float a = q.x * q.x + q.y * q.y - 1.0f;
    // Negative inside the curve, positive outside: the quad's centre gives about -0.93, hence full
    // coverage.
    const float inside = a * a * a - q.x * q.x * q.y * q.y * q.y;
    return 1.0f - Smoothstep(-0.06f, 0.02f, inside);
}

float Twinkle(glm::vec2 p) {
    // Grows fast off the axes, which pinches the shape into four points: (0.7, 0) gives 0.84,
    // solid, while (0.35, 0.35) gives 1.18, clear.
    const float astroid = std::sqrt(std::abs(p.x)) + std::sqrt(std::abs(p.y));
    const float glint = 1.0f - Smoothstep(0.85f, 0.97f, astroid);
    const float glow = 0.6f * (1.0f - Smoothstep(0.0f, 0.45f, glm::length(p)));
    return std::max(glint, glow);
}

float Bubble(glm::vec2 p) {
    const float r = glm::length(p);
    const float ring = 1.0f - Smoothstep(0.06f, 0.14f, std::abs(r - 0.8f));
    // This hard step at 0.8 stays unseen because the ring is fully solid there.
    const float fill = r < 0.8f ? 0.2f : 0.0f;
    const float shine = 1.0f - Smoothstep(0.1f, 0.2f, glm::length(p - glm::vec2(-0.35f, 0.35f)));
    return std::max({ring, fill, shine});
}

float Square(glm::vec2 p) {
    return 1.0f - Smoothstep(0.6f, 0.7f, std::max(std::abs(p.x), std::abs(p.y)));
}

float Coin(glm::vec2 p) {
    const float r = glm::length(p);
    const float disc = 1.0f - Smoothstep(0.86f, 0.96f, r);
    // Dims to 0.7 around radius 0.68, which sets the rim apart from the face.
    const float groove = 1.0f - 0.3f * (1.0f - Smoothstep(0.04f, 0.1f, std::abs(r - 0.68f)));
    return disc * groove;
}

} // namespace

float ParticleSpriteCoverage(ParticleSprite sprite, glm::vec2 corner) {
    switch (sprite) {
    case ParticleSprite::Soft:
        return Soft(corner);
    case ParticleSprite::Star:
        return Star(corner);
    case ParticleSprite::Heart:
        return Heart(corner);
    case ParticleSprite::Twinkle:
        return Twinkle(corner);
    case ParticleSprite::Bubble:
        return Bubble(corner);
    case ParticleSprite::Square:
        return Square(corner);
    case ParticleSprite::Coin:
        return Coin(corner);
    }
    // Reached only by a value outside the enum.
    return Soft(corner);
}

} // namespace rr
