#pragma once

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

namespace rr {

// Shows the 3D objects below it (their MeshRenderers) inside its rect, in the
// canvas's drawing order: over what the canvas drew before it and under what
// it draws after, its own UI children included, so a dialog's crate stands on
// the dialog's panel and under its buttons. The objects are placed like any
// UI object, in canvas units from this object's pivot (a unit box scaled by
// 300 is 300 units across), +z going into the screen. They are depth-tested
// among themselves only, lit by their own sun, cast and take no shadows, and
// the 3D pass of the scene leaves them alone. The colour (and a widget's
// tint) multiplies every material; an alpha below 1 blends the whole model.
// Presses go through it unless raycastTarget is set.
class UiModel final : public ComponentOf<UiModel, Graphic> {
public:
    // Degrees seen across the rect's height, from straight in front of its
    // centre; 0 is a parallel projection. Either way the screen plane through
    // the pivot keeps its canvas layout.
    float fieldOfView = 30.0f;
    // Where the model's sun shines to: into the screen from the upper left.
    glm::vec3 lightDirection{0.35f, -0.6f, 0.7f};

    UiModel() { raycastTarget = false; }

    void Populate(QuadBatch& batch, const UiElement& element) override;
};

} // namespace rr
