#pragma once

// Showing a scene object means activating it; every screen class shows and
// hides through these, which let a reference the scene left unset pass.

#include "game/core/WidgetActions.h"

namespace ShowHide {

inline void Set(const rr::Ref<rr::GameObject>& object, bool isShown) {
    WidgetActions::Show(object, isShown);
}

inline void Set(const rr::Ref<rr::Button>& button, bool isShown) {
    WidgetActions::Show(button, isShown);
}

using WidgetActions::IsShown;

} // namespace ShowHide
