/*
 * Puts a skin on from its slot and keeps the slot's lock, highlight and check mark in step with
 * the save. A tap runs SetItem, which saves the skin as owned and in use, has ShopManager refresh
 * the whole grid, and then re-dresses the running level. InitItem copies the kind from the shop's
 * open tab, so it must have run for that tab before SetItem saves anything. The widgets themselves
 * hold the marks: IsTicked and its siblings answer from what is shown.
 */
#include "game/meta/ItemShop.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataGame.h"
#include "game/core/DressedCar.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/LevelWalker.h"
#include "game/core/WidgetActions.h"
#include "game/meta/ShopKind.h"
#include "game/meta/ShopManager.h"

#include <string>

namespace {

rr::GameObject* PartAt(const rr::Transform& slot, std::string_view path) {
    rr::Transform* part = slot.Find(path);
    return part != nullptr ? &part->GetGameObject() : nullptr;
}

using WidgetActions::IsShown;
using WidgetActions::Show;

// Takes the DressedCar method to run, so one walk over the children serves InitCar and InitTrail
// alike; children without a DressedCar are passed over.
void RedressCars(void (DressedCar::*redress)()) {
    rr::GameObject* cars = GameManager::instance != nullptr ? GameManager::instance->cars.Get() : nullptr;
    if (cars == nullptr) {
        return;
    }
    for (const auto& car : cars->Children()) {
        if (DressedCar* controller = car->GetComponent<DressedCar>()) {
            (controller->*redress)();
        }
    }
}

void RedressMen() {
    if (LevelControl::instance == nullptr) {
        return;
    }
    for (const rr::Ref<LevelWalker>& man : LevelControl::instance->man) {
        if (LevelWalker* walker = man.Get()) {
            walker->Init();
        }
    }
}

} // namespace

void ItemShop::Bind() {
    const rr::Transform& slot = GetTransform();
    if (rr::GameObject* name = PartAt(slot, "txtName")) {
        txtName = name->GetComponent<rr::Text>();
    }
    if (rr::GameObject* image = PartAt(slot, "icon")) {
        icon = image->GetComponent<rr::Image>();
    }
    itemChoose = PartAt(slot, "itemChoose");
    itemLock = PartAt(slot, "itemLock");
    tick = PartAt(slot, "tick");
    btnChoose = GetGameObject().GetComponent<rr::Button>();
    if (rr::Button* button = btnChoose.Get()) {
        button->onClick.AddListener([this] { SetItem(); });
    }
}

void ItemShop::SetItem() {
    // The check mark stands for the skin in use, so a second tap ends here, before the ad
    // opportunity and the writes.
    if (IsTicked()) {
        return;
    }
    if (DataGame::instance != nullptr) {
        DataGame::instance->SetAds("Shop");
    }
    const ShopKind& kind = ShopKind::Of(static_cast<int>(_itemType));
    kind.inUse->Write(id);
    // Ownership is saved before the refreshes below, because they reread it to decide the lock.
    kind.SetOwned(id);
    if (ShopManager::instance != nullptr) {
        ShopManager::instance->ItemChoose(id);
    }
    InitItem();
    Redress();
    // ItemChoose cleared every check mark and left this slot highlighted; this turns the highlight
    // into the mark.
    SetFinalChoose();
}

void ItemShop::Redress() const {
    switch (_itemType) {
    case ItemType::Car:
        RedressCars(&DressedCar::InitCar);
        return;
    case ItemType::Man:
        RedressMen();
        return;
    case ItemType::Envi:
        if (GameManager::instance != nullptr) {
            GameManager::instance->InitEnvi();
        }
        return;
    case ItemType::Trail:
        rr::Log::Info("Trail_" + std::to_string(id));
        RedressCars(&DressedCar::InitTrail);
        return;
    }
}

void ItemShop::InitItem() {
    if (ShopManager::instance != nullptr) {
        // The cast relies on ItemType and ShopType numbering the kinds alike, for example Man = 2
        // in both. Without a shop the slot keeps the kind it had.
        _itemType = static_cast<ItemType>(ShopManager::instance->_shopType);
    }
    Show(itemLock, !ShopKind::Of(static_cast<int>(_itemType)).IsOwned(id));
}

void ItemShop::SetFinalChoose() {
    SetChoose(false);
    SetTick(true);
}

void ItemShop::SetChoose(bool isShown) {
    Show(itemChoose, isShown);
}

void ItemShop::SetTick(bool isShown) {
    Show(tick, isShown);
}

bool ItemShop::IsChosen() const {
    return IsShown(itemChoose);
}

bool ItemShop::IsTicked() const {
    return IsShown(tick);
}

bool ItemShop::IsLocked() const {
    return IsShown(itemLock);
}
