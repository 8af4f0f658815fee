/*
 * Keeps one tab on among the toggles that are direct children of the group's object. The children
 * are scanned anew when tabs are needed, so indices follow their current order. Switching ends in
 * KeepOnly, which uses the silent setter because SetIsOn refuses to turn a grouped toggle off.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <string>

namespace rr {

ToggleGroup* ToggleGroup::Of(const Toggle& toggle) {
    GameObject* parent = toggle.GetGameObject().Parent();
    ToggleGroup* group = parent != nullptr ? parent->GetComponent<ToggleGroup>() : nullptr;
    // A disabled group counts as none, which leaves its toggles free to go off.
    return group != nullptr && group->Enabled() ? group : nullptr;
}

std::vector<Toggle*> ToggleGroup::Tabs() const {
    std::vector<Toggle*> tabs;
    for (const auto& child : GetGameObject().Children()) {
        if (Toggle* tab = child->GetComponent<Toggle>()) {
            tabs.push_back(tab);
        }
    }
    return tabs;
}

int ToggleGroup::ActiveIndex() {
    const std::vector<Toggle*> tabs = Tabs();
    const auto on = std::find_if(tabs.begin(), tabs.end(), [](const Toggle* tab) { return tab->IsOn(); });
    if (tabs.empty()) {
        return -1;
    }
    // Not a plain query: with tabs 1 and 3 on it silently turns 3 off and returns 1, and with none
    // on it turns tab 0 on.
    return KeepOnly(on != tabs.end() ? *on : tabs.front(), false);
}

int ToggleGroup::KeepOnly(const Toggle* keep, bool notify) {
    const std::vector<Toggle*> tabs = Tabs();
    int kept = -1;
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        Toggle& tab = *tabs[index];
        if (&tab == keep) {
            kept = static_cast<int>(index);
            tab.SetIsOnWithoutNotify(true);
        } else if (tab.IsOn()) {
            tab.SetIsOnWithoutNotify(false);
            if (notify) {
                tab.onValueChanged.Invoke(false);
            }
        }
    }
    return kept;
}

Toggle* ToggleGroup::TabAt(int index) const {
    const std::vector<Toggle*> tabs = Tabs();
    if (index < 0 || index >= static_cast<int>(tabs.size())) {
        Log::Warning("ToggleGroup '" + GetGameObject().Path() + "' has no tab " + std::to_string(index));
        return nullptr;
    }
    return tabs[static_cast<std::size_t>(index)];
}

void ToggleGroup::Select(int index) {
    Toggle* tab = TabAt(index);
    if (tab != nullptr && ActiveIndex() != index) {
        tab->SetIsOn(true);
    }
}

void ToggleGroup::SelectWithoutNotify(int index) {
    if (Toggle* tab = TabAt(index)) {
        KeepOnly(tab, false);
    }
}

void ToggleGroup::TabTurnedOn(const Toggle& tab) {
    // Runs after the new tab's own event, so listeners hear true from that tab, then false from
    // the old one, then the group's index.
    const int index = KeepOnly(&tab, true);
    onValueChanged.Invoke(index);
}

} // namespace rr
