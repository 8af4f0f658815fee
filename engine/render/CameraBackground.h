#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace rr {

// What a camera shows where no surface is: one clear colour, or a vertical
// gradient from colour at the top of the view to bottomColour at the bottom.
// Put it on the camera's object; a camera without one shows the default sky
// below. Plain data, usable headless.
class CameraBackground final : public ComponentOf<CameraBackground> {
public:
    static constexpr glm::vec3 kDefaultColour{0.56f, 0.80f, 0.96f};
    static constexpr glm::vec3 kDefaultBottomColour{0.86f, 0.94f, 0.99f};

    glm::vec3 colour = kDefaultColour;
    bool gradient = false;
    glm::vec3 bottomColour = kDefaultBottomColour; // used only with gradient

    CameraBackground() = default;
    explicit CameraBackground(glm::vec3 clearColour) : colour(clearColour) {}
};

} // namespace rr
