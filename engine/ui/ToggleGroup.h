#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace rr {

class Toggle;

// Tabs: the Toggles on this object's direct children, in sibling order, of
// which exactly one is on. Clicking the tab that is on does nothing; clicking
// another turns it on and the previous one off (each toggle hears its own
// change) and fires onValueChanged once with the new tab's index. At Start,
// or when asked before, the first tab that is on stays on (the first tab if
// none is) and the others go off silently. Hidden tabs keep their index. Main thread only.
class ToggleGroup final : public ComponentOf<ToggleGroup> {
public:
    UiEvent<int> onValueChanged;

    // The group a toggle belongs to: an enabled one on its parent; nullptr if none.
    static ToggleGroup* Of(const Toggle& toggle);

    std::vector<Toggle*> Tabs() const;
    // The tab that is on; -1 without tabs.
    int ActiveIndex();
    // Turns tab index on (the others off); notifies as a click does. Out of
    // range: a warning, nothing changes.
    void Select(int index);
    void SelectWithoutNotify(int index);

    // Called by a tab of this group that has just turned on.
    void TabTurnedOn(const Toggle& tab);

    // Settles the tabs before the first frame shows them.
    void Start() override { ActiveIndex(); }

private:
    Toggle* TabAt(int index) const;
    // Turns every tab but keep off; returns keep's index, or -1.
    int KeepOnly(const Toggle* keep, bool notify);
};

} // namespace rr
