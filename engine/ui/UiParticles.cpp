#include "engine/ui/UiParticles.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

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
    AdoptSystems();
    const glm::vec4 tint = DrawColour();
    if (tint.a <= 0.0f) {
        return;
    }
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (!system->Enabled()) {
            continue;
        }
        const glm::mat4 toScreen = system->SpaceToWorld();
        const float pixelsPerUnit = glm::length(glm::vec2(toScreen[0]));
        for (const Particle& particle : system->Particles()) {
            const float radius = particle.size * pixelsPerUnit * 0.5f;
            const glm::vec4 colour = particle.colour * tint;
            if (colour.a <= 0.0f || radius <= 0.0f) {
                continue;
            }
            const glm::vec2 centre(toScreen * glm::vec4(particle.position, 1.0f));
            batch.quads.push_back(
                {.min = centre - radius, .max = centre + radius, .colour = colour, .cornerRadius = radius});
        }
    }
}

} // namespace rr
