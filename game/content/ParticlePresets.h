#pragma once

#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>

// Settings for the game's effects, tuned for a lot of 1-unit cells seen from
// the game camera. Attach with `object.AddComponent<ParticleSystem>(preset)`
// (settings first, so playOnAwake sees them) and adjust fields freely.
namespace ParticlePresets {

// Gold flecks thrown up and falling back: one burst on awake, about a second, world space.
rr::ParticleSettings CoinBurst();

// Puffs left behind a moving car: looping, world space, emitted per unit
// driven (none while the car stands), shrinking and fading within half a second.
rr::ParticleSettings CarTrail(glm::vec4 colour = {1.0f, 1.0f, 1.0f, 0.8f});

// A celebration: two bursts of bright flakes shot up that drift down under
// gravity and drag for about three seconds; one-shot, world space.
rr::ParticleSettings Confetti();

// Twinkles that appear, swell and fade inside a box of `area` around the
// object: looping, local space (they follow a moving prize).
rr::ParticleSettings Sparkles(glm::vec3 area = {1.0f, 0.5f, 1.0f});

} // namespace ParticlePresets
