#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace rr {

// Base of the widgets that take the pointer (Button, Slider, Toggle). UiInput
// hands a widget the gestures that start on it or on anything below it; a
// widget that is not interactable still takes them (nothing under it hears the
// press) but does nothing with them.
//
// The look: the target graphic (the Graphic on this object unless set) is
// tinted pressedTint while the pointer is held on the widget and disabledTint
// while it is not interactable; the widget and its children shrink to
// pressedScale while held. The look is settled each time the canvas lays out.
//
// Cloning: a Ref field that points into the original widget's own subtree is
// moved to the same place in the clone's when the clone wakes (Remap), so a
// cloned slider drives its own fill, not the original's.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 1.0f};
    float pressedScale = 1.0f; // e.g. 0.94 for a button that shrinks while held

    Selectable() = default;
    Selectable(const Selectable& other);

    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // A gesture that started on this widget is held (and it is interactable).
    bool IsPressed() const { return mPressed; }

    // Gesture steps from UiInput, inside the input phase. over: the pointer is
    // on this widget (the topmost thing under it is this widget or its child).
    virtual void OnUiPress(glm::vec2 screen);
    virtual void OnUiDrag(glm::vec2 screen, bool over);
    virtual void OnUiRelease(glm::vec2 screen, bool over);

    // Applies the tint and shrink for the current state.
    void RefreshLook();

    void Awake() override;
    void OnDisable() override;

protected:
    // Moves a Ref into the clone source's subtree to the same place in ours.
    template <class T>
    void Remap(Ref<T>& ref) const {
        T* target = ref.Get();
        GameObject* source = mCloneSource.Get();
        if (target == nullptr || source == nullptr) {
            return;
        }
        std::string path;
        const GameObject* at = &target->GetGameObject();
        for (; at != nullptr && at != source; at = at->Parent()) {
            path = path.empty() ? at->Name() : at->Name() + "/" + path;
        }
        if (at == nullptr) {
            return; // points outside the original: a shared object, keep it
        }
        GameObject* mine = &GetGameObject();
        if (!path.empty()) {
            Transform* found = GetTransform().Find(path);
            mine = found != nullptr ? &found->GetGameObject() : nullptr;
        }
        ref = mine != nullptr ? mine->GetComponent<T>() : nullptr;
    }
    // First descendant (depth first) named name, for default parts; nullptr if none.
    GameObject* FindPart(std::string_view name) const;
    // Called from Awake after Remap: find default parts, settle visuals.
    virtual void Wire() {}

    bool mPressed = false;
    bool mPointerOver = false;

private:
    Ref<GameObject> mCloneSource;
};

} // namespace rr
