#pragma once

// One slot of the shop's grid: the skin with the slot's index on the open
// tab, its icon and name, the lock over a skin not owned, the highlight the
// shuffle moves and the check mark of the skin in use. Tapping it puts the
// skin on; so do the end of a shuffle and the prizes, which is why putting a
// skin on also marks it owned.
//
// Slots are made from one template, so a slot finds its parts by name under
// itself (Bind) instead of copying references out of the template.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ItemShop : public rr::ComponentOf<ItemShop> {
public:
    enum class ItemType { Car = 0, Trail = 1, Man = 2, Envi = 3 };

    ItemType _itemType = ItemType::Car;
    rr::Ref<rr::Text> txtName;
    rr::Ref<rr::GameObject> itemChoose;
    rr::Ref<rr::GameObject> itemLock;
    rr::Ref<rr::GameObject> tick;
    int id = 0;
    rr::Ref<rr::Button> btnChoose;
    rr::Ref<rr::Image> icon;

    // Finds the parts under the slot (txtName, itemChoose, itemLock, tick,
    // icon, and the slot's own button) and wires the button to SetItem.
    void Bind();

    // Puts this slot's skin on: nothing when it is already in use; otherwise
    // an interstitial opportunity, the skin owned and in use, the grid
    // refreshed with the check mark here, and the running level re-dressed.
    void SetItem();
    // The kind from the open tab, and the lock unless the skin is owned.
    void InitItem();
    // The end of a shuffle: the highlight gives way to the check mark.
    void SetFinalChoose();

    void SetChoose(bool isShown);
    void SetTick(bool isShown);
    bool IsChosen() const;
    bool IsTicked() const;
    bool IsLocked() const;

private:
    // Re-dresses what shows the kind in the running level.
    void Redress() const;
};
