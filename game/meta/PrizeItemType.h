#pragma once

// One skin a prize can hand out: its icon, its kind and its id within the
// kind. The kinds run in the prize's own order (car, man, envi, trail), not
// the shop's; ShopKindOf translates.

#include <cstdint>

class PrizeItemType {
public:
    enum class SkinType { CAR = 0, MAN = 1, ENVI = 2, TRAIL = 3 };

    std::uint32_t imgItemPrize = 0; // texture id of the skin's icon; 0 = none
    SkinType skinType = SkinType::CAR;
    int index = 0;

    void SetIndex(int id) { index = id; }
    int GetIndex() const { return index; }
    void SetSkinType(SkinType type) { skinType = type; }
    SkinType GetSkinType() const { return skinType; }

    // The shop's kind number (ShopManager::ShopType) of a prize kind.
    static int ShopKindOf(SkinType type);
};
