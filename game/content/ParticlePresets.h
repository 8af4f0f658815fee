#pragma once

#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>

// Settings for the game's effects, tuned for a lot of 1-unit cells seen from
// the game camera. Attach with `object.AddComponent<ParticleSystem>(preset)`
// (settings first, so playOnAwake sees them) and adjust fields freely.
namespace ParticlePresets {

// Coins tossed up from a car that reaches the road, tumbling as they arc
// and fall back: two quick bursts on awake, under a second, world space.
rr::ParticleSettings CoinBurst();

// Glints flashing round the coins as they leave: one burst, half a second.
rr::ParticleSettings CoinGlints();

// A small white puff where a car bumps something: one burst when played
// (not on awake), gone within 0.4 s, world space.
rr::ParticleSettings BumpPuff();

// Where a car runs into a pedestrian: a bigger cloud of dust and spinning
// stars thrown up and out, both one burst on awake, under a second.
rr::ParticleSettings CrashDust();
rr::ParticleSettings CrashStars();

// Puffs left behind a moving car: looping, world space, emitted per unit
// driven (none while the car stands), shrinking and fading within half a second.
rr::ParticleSettings CarTrail(glm::vec4 colour = {1.0f, 1.0f, 1.0f, 0.8f});

// A celebration: two bursts of paper strips in six colours shot up, spinning
// and tumbling, that flutter down under gravity and drag for about three
// seconds; one-shot, world space.
rr::ParticleSettings Confetti();

// Turning glints that appear, swell and fade inside a box of `area` around the
// object: looping, local space (they follow a moving prize).
rr::ParticleSettings Sparkles(glm::vec3 area = {1.0f, 0.5f, 1.0f});

} // namespace ParticlePresets
