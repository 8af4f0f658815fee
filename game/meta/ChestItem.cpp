#include "game/meta/ChestItem.h"

#include "engine/base/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreens.h"
#include "game/meta/ShopKind.h"
#include "game/meta/ShopManager.h"

#include <string>

void ChestItem::InitPrize(PrizeType type) {
    rr::Image* image = imgPrize.Get();
    if (image == nullptr) {
        return;
    }
    image->sprite = type == PrizeType::SKINS ? prize.imgItemPrize : imgCoin;
    if (image->sprite != 0) {
        image->SetNativeSize();
    }
}

void ChestItem::GetPrize(PrizeType type, int coins) const {
    if (type == PrizeType::SKINS) {
        GetSkin();
        return;
    }
    LevelScreens* screens = GameManager::instance != nullptr ? GameManager::instance->screens.Get() : nullptr;
    if (screens != nullptr) {
        screens->AddCoin(coins);
    }
}

void ChestItem::GetSkin() const {
    const int kind = PrizeItemType::ShopKindOf(prize.GetSkinType());
    const int id = prize.GetIndex();
    ShopKind::Of(kind).SetOwned(id);
    ShopManager* shop = ShopManager::instance;
    if (shop == nullptr) {
        rr::Log::Warning("ChestItem: no shop to put skin " + std::to_string(id) + " on");
        return;
    }
    switch (static_cast<ShopManager::ShopType>(kind)) {
    case ShopManager::ShopType::Car:
        shop->OpenShopCar();
        break;
    case ShopManager::ShopType::Man:
        shop->OpenShopMan();
        break;
    case ShopManager::ShopType::Envi:
        shop->OpenShopEnvi();
        break;
    case ShopManager::ShopType::Trail:
        shop->OpenShopTrail();
        break;
    }
    shop->ItemChoose(id);
    if (ItemShop* slot = shop->GetItem(id)) {
        slot->SetItem();
    }
}
