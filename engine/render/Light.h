#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace rr {

// The sun of a scene: a directional light shining along its Transform's
// forward (+z), plus the ambient light that fills what it does not reach.
// Plain data, usable headless. The renderer uses the first Light that is
// enabled and active in the hierarchy; with none it uses Light's defaults,
// shining down from behind the viewer's left shoulder.
class Light final : public ComponentOf<Light> {
public:
    glm::vec3 colour{1.0f, 0.95f, 0.86f}; // warm sunlight
    float intensity = 0.65f;
    // Ambient from above and from below; surfaces blend the two by how far
    // they face up, so the shaded side of a car is not a flat grey.
    glm::vec3 skyAmbient{0.47f, 0.50f, 0.60f};
    glm::vec3 groundAmbient{0.38f, 0.35f, 0.34f};
    bool shadows = true;
    // How much of the direct light a shadow takes away, 0..1.
    float shadowStrength = 0.7f;

    Light() = default;
    Light(const Light& other) = default; // set-up fields; a clone registers on its OnEnable
    // Leaves the light list silently (scene teardown runs no OnDisable).
    ~Light() override;

    // The light the renderer uses; nullptr when no Light is enabled and active.
    static Light* Main();
    // Unit vector the light travels along (the Transform's forward).
    glm::vec3 Direction() const;
    // Direction() of the light used when a scene has none.
    static glm::vec3 DefaultDirection();

    void OnEnable() override;
    void OnDisable() override;

private:
    inline static std::vector<Light*> sEnabled; // in OnEnable order
};

} // namespace rr
