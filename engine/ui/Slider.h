#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr {

// A value from 0 to 1 shown by a fill that grows from the left (its anchors
// span 0 to value across its parent) and an optional handle placed at value.
// When interactable, pressing or dragging sets the value under the pointer,
// across the handle's parent (or the fill's parent, or the slider itself).
// Parts left unset are found on waking as descendants named "Fill" and "Handle".
class Slider final : public ComponentOf<Slider, Selectable> {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return mValue; }
    // Clamps to [0, 1]; places fill and handle; notifies if the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void OnUiPress(glm::vec2 screen) override;
    void OnUiDrag(glm::vec2 screen, bool over) override;

protected:
    void Wire() override;

private:
    void Place();
    void SetFromPointer(glm::vec2 screen);

    float mValue = 0.0f;
};

} // namespace rr
