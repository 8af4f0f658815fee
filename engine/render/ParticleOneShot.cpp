/*
 * Looks through the particle systems on and below its object at each update; one still alive
 * postpones the destruction of that object.
 */
#include "engine/render/ParticleOneShot.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace rr {

void ParticleOneShot::Update() {
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (system->IsAlive(false)) {
            return;
        }
    }
    GetGameObject().GetScene().Destroy(GetGameObject());
}

} // namespace rr
