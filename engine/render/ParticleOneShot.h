#pragma once

#include "engine/scene/Component.h"

namespace rr {

// Destroys its object once every particle system on it and below it has
// played out, so an effect dropped into the scene where something happened
// (a crash) cleans itself up. Its systems are expected to play on awake: a
// set that never played counts as played out on the first frame.
class ParticleOneShot final : public ComponentOf<ParticleOneShot> {
public:
    void Update() override;
};

} // namespace rr
