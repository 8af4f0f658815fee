#pragma once

#include "engine/ui/Graphic.h"

namespace rr {

// Draws the ParticleSystems on its object and below it in the canvas's
// drawing order, each particle as its system's sprite (turned, stretched and
// tumbling as in the scene) over what the canvas drew before it (win
// confetti over the win dialog). The object's scale is the particle unit: on
// an object scaled by 100 a preset's 0.2-unit confetti is 20 canvas units
// across, and its speeds, shapes and gravity scale alike. World-space systems
// take this object as their space (see ParticleSystem::space), when it is
// enabled and at each draw, so their particles stay put while an emitter
// below it moves. The 3D pass leaves them all to the UI; the colour
// multiplies every particle's. Presses go through unless raycastTarget is set.
class UiParticles final : public ComponentOf<UiParticles, Graphic> {
public:
    UiParticles() { raycastTarget = false; }

    void OnEnable() override;
    void Populate(QuadBatch& batch, const UiElement& element) override;

private:
    void AdoptSystems();
};

} // namespace rr
