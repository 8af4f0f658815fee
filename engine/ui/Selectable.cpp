/*
 * Holds the press state shared by widgets and turns it into a tint and a drawing scale. The
 * pointer handlers and OnDisable update the flags, then RefreshLook derives the whole look from
 * them. Awake remaps references and lets the derived class wire its parts.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/RectTransform.h"

#include <functional>

namespace rr {

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic),
      normalTint(other.normalTint), pressedTint(other.pressedTint), disabledTint(other.disabledTint),
      pressedScale(other.pressedScale) {
    // An awake original is attached, so its object is the source; a prototype
    // (never attached) passes on the source it was captured from.
    mCloneSource = other.IsAwake() ? Ref<GameObject>(&other.GetGameObject()) : other.mCloneSource;
}

void Selectable::Awake() {
    Remap(targetGraphic);
    Wire();
    // Dropped only after Wire, since derived widgets such as ScrollView remap their own references
    // there.
    mCloneSource.Reset();
}

// Searches depth first, so a match deep under the first child wins over a direct second child; the
// widget's own object is never matched.
GameObject* Selectable::FindPart(std::string_view name) const {
    const std::function<GameObject*(GameObject&)> search = [&](GameObject& object) -> GameObject* {
        for (const auto& child : object.Children()) {
            if (child->Name() == name) {
                return child.get();
            }
            if (GameObject* found = search(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    return search(GetGameObject());
}

void Selectable::OnUiPress(glm::vec2 /*screen*/) {
    mPressed = IsInteractable();
    mPointerOver = true;
    RefreshLook();
}

void Selectable::OnUiDrag(glm::vec2 /*screen*/, bool over) {
    mPointerOver = over;
    RefreshLook();
}

void Selectable::OnUiRelease(glm::vec2 /*screen*/, bool /*over*/) {
    mPressed = false;
    mPointerOver = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    mPressed = false;
    mPointerOver = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    // A drag off the widget clears only mPointerOver, so sliding back shows it held again.
    const bool held = mPressed && mPointerOver && IsInteractable();
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        graphic = GetComponent<Graphic>();
    }
    if (graphic != nullptr) {
        graphic->SetWidgetTint(!interactable ? disabledTint : held ? pressedTint : normalTint);
    }
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetVisualScale(held ? pressedScale : 1.0f);
    }
}

} // namespace rr
