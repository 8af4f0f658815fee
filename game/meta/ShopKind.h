#pragma once

// What the shop knows of one skin kind: how many skins it has, the saved keys
// that say which are owned and which is in use, its coin price and how much
// each coin purchase raises it, its icons, and whether coins may buy it. The
// four tabs, the slots and the purchases all read the kind from here, so the
// kinds differ in this table alone.

#include "game/core/ObjectPooling.h"
#include "game/core/SavedInt.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct ShopKind {
    static constexpr int kPriceCeiling = 1'000'000;

    int count = 0;
    std::string_view ownedPrefix; // owned key = prefix + id, holding exactly 1
    const SavedInt* inUse = nullptr;
    // The coin price of the next purchase: from the first price (what an
    // absent key reads) up to kPriceCeiling; a damaged save reads within it,
    // so a price can never pay the player.
    SavedInt price;
    int priceStep = 0; // added to the price by every coin purchase
    std::uint32_t (ObjectPooling::*icon)(int) const = nullptr;
    bool coinsBuy = false; // false: the not-available state covers the coin purchase

    // The kind of a tab or slot, in the shop's order: car, trail, man, envi.
    static const ShopKind& Of(int type);

    bool IsOwned(int id) const;
    void SetOwned(int id) const;
    // The ids of the kind not owned, in ascending order.
    std::vector<int> NotOwned() const;
    int Price() const;
    void SetPrice(int price) const;
};
