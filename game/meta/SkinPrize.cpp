/*
 * Pools the unowned skins of four shop kinds, picks one and applies it. Draw rebuilds the pool
 * through Unowned on each call, so what was bought or won since the last draw is left out. Drawing
 * grants nothing by itself: the skin becomes owned in PutOn, so a caller has to pass the drawn
 * item on to award it.
 */
#include "game/meta/SkinPrize.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/core/ObjectPooling.h"
#include "game/meta/ShopKind.h"
#include "game/meta/ShopManager.h"

#include <array>
#include <string>

namespace {

using SkinType = PrizeItemType::SkinType;

// The order the candidates are listed in.
constexpr std::array<SkinType, 4> kPrizeKinds = {SkinType::CAR, SkinType::MAN, SkinType::ENVI,
                                                 SkinType::TRAIL};

void OpenTab(ShopManager& shop, ShopManager::ShopType tab) {
    switch (tab) {
    case ShopManager::ShopType::Car:
        shop.OpenShopCar();
        return;
    case ShopManager::ShopType::Man:
        shop.OpenShopMan();
        return;
    case ShopManager::ShopType::Envi:
        shop.OpenShopEnvi();
        return;
    case ShopManager::ShopType::Trail:
        shop.OpenShopTrail();
        return;
    }
}

} // namespace

std::vector<PrizeItemType> SkinPrize::Unowned() {
    std::vector<PrizeItemType> skins;
    for (const SkinType type : kPrizeKinds) {
        const ShopKind& kind = ShopKind::Of(PrizeItemType::ShopKindOf(type));
        for (const int id : kind.NotOwned()) {
            PrizeItemType skin;
            // The kind supplies its own icon getter as a pointer to member. Without a pool the
            // icon is 0, and the skin stays a candidate.
            skin.imgItemPrize =
                ObjectPooling::instance != nullptr ? (ObjectPooling::instance->*kind.icon)(id) : 0;
            skin.SetSkinType(type);
            skin.SetIndex(id);
            skins.push_back(skin);
        }
    }
    return skins;
}

std::optional<PrizeItemType> SkinPrize::Draw() {
    const std::vector<PrizeItemType> skins = Unowned();
    if (skins.empty()) {
        return std::nullopt;
    }
    // The upper bound is exclusive: five skins give an index from 0 to 4.
    return skins[static_cast<std::size_t>(rr::Random::Range(0, static_cast<int>(skins.size())))];
}

void SkinPrize::PutOn(const PrizeItemType& skin) {
    const int kind = PrizeItemType::ShopKindOf(skin.GetSkinType());
    const int id = skin.GetIndex();
    // Ownership is recorded before the shop is looked up, so a missing shop does not cost the
    // player the skin.
    ShopKind::Of(kind).SetOwned(id);
    ShopManager* shop = ShopManager::instance;
    if (shop == nullptr) {
        rr::Log::Warning("SkinPrize: no shop to put skin " + std::to_string(id) + " on");
        return;
    }
    // The calls below take a bare id, so the tab opened here is what tells them the kind.
    OpenTab(*shop, static_cast<ShopManager::ShopType>(kind));
    shop->ItemChoose(id);
    if (ItemShop* slot = shop->GetItem(id)) {
        slot->SetItem();
    }
}
