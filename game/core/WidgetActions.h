#pragma once

// The small acts every controller does on the widgets the scene handed it:
// show or hide, turn a button on or off, listen to its clicks. Each lets a
// reference the scene left unset pass, so a bare test scene needs no widgets.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

#include <functional>
#include <utility>

namespace WidgetActions {

inline void Show(const rr::Ref<rr::GameObject>& object, bool isShown) {
    if (rr::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

inline void Show(const rr::Ref<rr::Button>& button, bool isShown) {
    if (rr::Button* widget = button.Get()) {
        widget->GetGameObject().SetActive(isShown);
    }
}

inline bool IsShown(const rr::Ref<rr::GameObject>& object) {
    const rr::GameObject* target = object.Get();
    return target != nullptr && target->ActiveSelf();
}

inline void SetInteractable(const rr::Ref<rr::Button>& button, bool interactable) {
    if (rr::Button* widget = button.Get()) {
        widget->interactable = interactable;
    }
}

inline void OnClick(const rr::Ref<rr::Button>& button, std::function<void()> action) {
    if (rr::Button* widget = button.Get()) {
        widget->onClick.AddListener(std::move(action));
    }
}

} // namespace WidgetActions
