/*
 * Turns a completed click into a change of state, mirrors that state in the mark's enabled flag,
 * and tells the toggle's listeners before its group. The silent setter skips both the group's rule
 * and the events.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace rr {

void Toggle::Wire() {
    Remap(graphic);
    if (!graphic) {
        if (GameObject* part = FindPart("Checkmark")) {
            graphic = part->GetComponent<Graphic>();
        }
    }
    Show();
}

void Toggle::SetIsOn(bool on) {
    ToggleGroup* group = ToggleGroup::Of(*this);
    if (group != nullptr && mIsOn && !on) {
        return; // a tab goes off only when another comes on
    }
    const bool changed = on != mIsOn;
    SetIsOnWithoutNotify(on);
    if (changed) {
        onValueChanged.Invoke(mIsOn);
        if (group != nullptr) {
            group->TabTurnedOn(*this);
        }
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    Show();
}

void Toggle::Show() {
    if (Graphic* mark = graphic.Get()) {
        mark->SetEnabled(mIsOn);
    }
}

void Toggle::OnUiRelease(glm::vec2 screen, bool over) {
    // Read before the base call, so that nothing it does to mPressed can lose the click.
    const bool click = mPressed && over && IsInteractable();
    Selectable::OnUiRelease(screen, over);
    if (click) {
        SetIsOn(!mIsOn);
    }
}

} // namespace rr
