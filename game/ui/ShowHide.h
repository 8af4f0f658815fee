#pragma once

// Showing a scene object means activating it; every screen class shows and
// hides through these, which let a reference the scene left unset pass.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ShowHide {

inline void Set(const rr::Ref<rr::GameObject>& object, bool isShown) {
    if (rr::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

inline void Set(const rr::Ref<rr::Button>& button, bool isShown) {
    if (rr::Button* widget = button.Get()) {
        widget->GetGameObject().SetActive(isShown);
    }
}

inline bool IsShown(const rr::Ref<rr::GameObject>& object) {
    const rr::GameObject* target = object.Get();
    return target != nullptr && target->ActiveSelf();
}

} // namespace ShowHide
