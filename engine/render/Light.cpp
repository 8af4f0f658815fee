/*
 * Keeps the list that Main searches for the first active light: OnEnable adds a light, OnDisable
 * and the destructor remove it, so no dangling pointer remains.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace rr {

Light::~Light() {
    std::erase(sEnabled, this);
}

Light* Light::Main() {
    for (Light* light : sEnabled) {
        if (light->IsActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

glm::vec3 Light::DefaultDirection() {
    return glm::normalize(glm::vec3(0.45f, -1.0f, 0.6f));
}

void Light::OnEnable() {
    // A repeated OnEnable keeps the light's first place in the list.
    if (std::find(sEnabled.begin(), sEnabled.end(), this) == sEnabled.end()) {
        sEnabled.push_back(this);
    }
}

void Light::OnDisable() {
    std::erase(sEnabled, this);
}

} // namespace rr
