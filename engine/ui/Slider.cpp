/*
 * Turns pointer gestures into a fraction of a track's width and shows that fraction through the
 * anchors of the fill and the handle. Presses and drags reach SetFromPointer, which goes through
 * SetValue, so listeners hear pointer changes and code changes alike. Whichever way the value is
 * set, it is clamped first and then written to the anchors by Place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace rr {

void Slider::Wire() {
    Remap(fillRect);
    Remap(handleRect);
    if (!fillRect) {
        if (GameObject* part = FindPart("Fill")) {
            fillRect = part->GetComponent<RectTransform>();
        }
    }
    if (!handleRect) {
        if (GameObject* part = FindPart("Handle")) {
            handleRect = part->GetComponent<RectTransform>();
        }
    }
    Place();
}

void Slider::SetValue(float value) {
    const float previous = mValue;
    SetValueWithoutNotify(value);
    // Compared after clamping, so asking for 1.5 while already at 1 notifies nobody.
    if (mValue != previous) {
        onValueChanged.Invoke(mValue);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    mValue = std::clamp(value, 0.0f, 1.0f);
    Place();
}

void Slider::Place() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = mValue;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = mValue;
        handle->anchorMax.x = mValue;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* track = nullptr;
    // The handle's parent is tried first; the fill's is used only if that yields no RectTransform.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part != nullptr && track == nullptr) {
            if (GameObject* parent = part->GetGameObject().Parent()) {
                track = parent->GetComponent<RectTransform>();
            }
        }
    }
    if (track == nullptr) {
        track = GetComponent<RectTransform>();
    }
    if (track == nullptr) {
        return;
    }
    const UiRect rect = track->GetWorldRect();
    const float width = rect.Size().x;
    // A track from x 100 and 400 wide turns pointer x 300 into 0.5, and x 600 into 1.25, which
    // SetValue clamps to 1.
    SetValue(width > 0.0f ? (screen.x - rect.min.x) / width : 0.0f);
}

void Slider::OnUiPress(glm::vec2 screen) {
    Selectable::OnUiPress(screen);
    if (IsInteractable()) {
        SetFromPointer(screen);
    }
}

void Slider::OnUiDrag(glm::vec2 screen, bool over) {
    Selectable::OnUiDrag(screen, over);
    // A drag keeps steering the value wherever the pointer goes.
    if (mPressed && IsInteractable()) {
        SetFromPointer(screen);
    }
}

} // namespace rr
