#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr {

// An on/off switch: a click (as for Button) flips it. The checkmark graphic is
// enabled exactly while it is on. A checkmark left unset is found on waking as
// a descendant named "Checkmark". A toggle whose parent has a ToggleGroup is
// one of its tabs: it cannot be turned off, only another tab on.
class Toggle final : public ComponentOf<Toggle, Selectable> {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return mIsOn; }
    // Shows the checkmark; notifies if the state changed (and the group, for a tab).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnUiRelease(glm::vec2 screen, bool over) override;

protected:
    void Wire() override;

private:
    void Show();

    bool mIsOn = true;
};

} // namespace rr
