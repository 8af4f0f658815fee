/*
 * Turns the live particles of the systems below the component into textured quads in the canvas's
 * batch. Each system is first given this object as its space, and SpaceToWorld then supplies the
 * matrix that carries particle positions to the screen.
 */
#include "engine/ui/UiParticles.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ParticleSpriteAtlas.h"

namespace rr {

void UiParticles::AdoptSystems() {
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (system->space != &GetGameObject()) {
            system->space = &GetGameObject();
        }
    }
}

void UiParticles::OnEnable() {
    AdoptSystems();
}

void UiParticles::Populate(QuadBatch& batch, const UiElement&) {
    // Repeated at each draw, so a system added or given another space since OnEnable is taken over
    // before its matrix is read.
    AdoptSystems();
    const glm::vec4 tint = DrawColour();
    if (tint.a <= 0.0f) {
        return;
    }
    const std::uint32_t atlas = ParticleSpriteAtlas::Texture();
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (!system->Enabled()) {
            continue;
        }
        const glm::mat4 toScreen = system->SpaceToWorld();
        // The on-screen length of the space's x axis scales both half sizes: a first column of (3,
        // 4) gives 5, so a half size of 0.2 becomes 1 pixel.
        const float pixelsPerUnit = glm::length(glm::vec2(toScreen[0]));
        const ParticleSpriteAtlas::Cell cell = ParticleSpriteAtlas::CellOf(system->settings.sprite);
        for (const Particle& particle : system->Particles()) {
            const ParticleFace face = FaceOf(particle, system->settings);
            const glm::vec2 half = face.halfSize * pixelsPerUnit;
            // The shade darkens or brightens the colour only; alpha is left to the particle and
            // the tint.
            const glm::vec4 colour =
                glm::vec4(glm::vec3(particle.colour) * face.shade, particle.colour.a) * tint;
            if (colour.a <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) {
                continue;
            }
            const glm::vec2 centre(toScreen * glm::vec4(particle.position, 1.0f));
            batch.quads.push_back({.min = centre - half,
                                   .max = centre + half,
                                   .colour = colour,
                                   .texture = atlas,
                                   .uvMin = cell.uvMin,
                                   .uvMax = cell.uvMax,
                                   .alphaTexture = true,
                                   .rotation = face.rotation});
        }
    }
}

} // namespace rr
