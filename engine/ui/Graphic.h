#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

#include <glm/glm.hpp>

namespace rr {

// Base of everything the canvas draws (Image, Text, the game's own). The
// object also needs a RectTransform: that is the rect the graphic fills and
// the area that takes presses when raycastTarget is on.
class Graphic : public Component {
public:
    glm::vec4 colour{1.0f}; // straight alpha; alpha is the opacity
    bool raycastTarget = true;

    Graphic() = default;
    // Copies the set-up fields; the widget tint is runtime state and starts plain.
    Graphic(const Graphic& other)
        : Component(other), colour(other.colour), raycastTarget(other.raycastTarget) {}

    float Opacity() const { return colour.a; }
    void SetOpacity(float opacity) { colour.a = opacity; }

    // The tint a widget lays over the colour (a pressed or disabled button).
    void SetWidgetTint(glm::vec4 tint) { mWidgetTint = tint; }
    glm::vec4 WidgetTint() const { return mWidgetTint; }
    // colour times the widget tint: what is drawn.
    glm::vec4 DrawColour() const { return colour * mWidgetTint; }

    // Appends this graphic's quads for its element (rect and scale on screen).
    // Called by the canvas walk for active, enabled graphics only.
    virtual void Populate(QuadBatch& batch, const UiElement& element) = 0;

private:
    glm::vec4 mWidgetTint{1.0f};
};

} // namespace rr
