#include "game/content/ParticlePresets.h"

namespace ParticlePresets {
namespace {

using rr::ColourGradient;
using rr::EmitterShapeType;
using rr::FloatCurve;
using rr::ParticleSettings;

// Alpha of the colour held until `from` of the life, then faded to zero.
ColourGradient FadeOut(float from) {
    return ColourGradient{
        {{0.0f, glm::vec4(1.0f)}, {from, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}}};
}

} // namespace

ParticleSettings CoinBurst() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.playOnAwake = true;
    s.startLifetime = {0.6f, 1.0f};
    s.startSpeed = {3.0f, 5.0f};
    s.startSize = {0.12f, 0.2f};
    s.startColour.palette = {
        {1.0f, 0.82f, 0.2f, 1.0f}, {1.0f, 0.93f, 0.5f, 1.0f}, {0.95f, 0.68f, 0.1f, 1.0f}};
    s.gravityModifier = 1.0f;
    s.drag = 1.5f;
    s.bursts = {{0.0f, 24}};
    s.shape.type = EmitterShapeType::Cone;
    s.shape.angle = 35.0f;
    s.shape.radius = 0.1f;
    s.worldSpace = true;
    s.colourOverLife = FadeOut(0.7f);
    s.sizeOverLife = FloatCurve{{{0.0f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 64;
    return s;
}

ParticleSettings CarTrail(glm::vec4 colour) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.45f, 0.55f};
    s.startSpeed = {0.0f, 0.2f};
    s.startSize = {0.22f, 0.3f};
    s.startColour.min = s.startColour.max = colour;
    s.emissionRateOverDistance = 14.0f;
    s.shape.type = EmitterShapeType::Sphere;
    s.shape.radius = 0.06f;
    s.shape.randomDirection = true;
    s.worldSpace = true;
    s.colourOverLife = FadeOut(0.0f);
    s.sizeOverLife = FloatCurve{{{0.0f, 1.0f}, {1.0f, 0.2f}}};
    s.maxParticles = 200;
    return s;
}

ParticleSettings Confetti() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.playOnAwake = true;
    s.startLifetime = {2.5f, 3.5f};
    s.startSpeed = {6.0f, 10.0f};
    s.startSize = {0.12f, 0.2f};
    s.startColour.palette = {{0.96f, 0.26f, 0.35f, 1.0f}, {1.0f, 0.78f, 0.16f, 1.0f},
                             {0.25f, 0.78f, 0.42f, 1.0f}, {0.2f, 0.6f, 0.98f, 1.0f},
                             {0.7f, 0.38f, 0.95f, 1.0f},  {1.0f, 0.55f, 0.2f, 1.0f}};
    s.gravityModifier = 0.6f;
    s.drag = 1.2f;
    s.bursts = {{0.0f, 120}, {0.15f, 60}};
    s.shape.type = EmitterShapeType::Cone;
    s.shape.angle = 30.0f;
    s.shape.radius = 0.5f;
    s.worldSpace = true;
    s.colourOverLife = FadeOut(0.8f);
    s.maxParticles = 300;
    return s;
}

ParticleSettings Sparkles(glm::vec3 area) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {0.1f, 0.4f};
    s.startSize = {0.08f, 0.16f};
    s.startColour.palette = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}};
    s.emissionRate = 12.0f;
    s.shape.type = EmitterShapeType::Box;
    s.shape.boxSize = area;
    s.shape.randomDirection = true;
    s.worldSpace = false;
    s.sizeOverLife = FloatCurve{{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 60;
    return s;
}

} // namespace ParticlePresets
