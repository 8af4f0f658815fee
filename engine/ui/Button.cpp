/*
 * Decides the click from mPressed before the base class handles the release, then invokes onClick.
 */
#include "engine/ui/Button.h"

namespace rr {

void Button::OnUiRelease(glm::vec2 screen, bool over) {
    const bool click = mPressed && over && IsInteractable();
    Selectable::OnUiRelease(screen, over);
    if (click) {
        onClick.Invoke();
    }
}

} // namespace rr
