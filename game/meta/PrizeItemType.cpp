/*
 * Translates a prize's kind into the shop's number by name, because a plain cast would mix kinds
 * up: MAN is 1 here, while 1 in the shop is Trail.
 */
#include "game/meta/PrizeItemType.h"

#include "game/meta/ShopManager.h"

int PrizeItemType::ShopKindOf(SkinType type) {
    switch (type) {
    case SkinType::CAR:
        return static_cast<int>(ShopManager::ShopType::Car);
    case SkinType::MAN:
        return static_cast<int>(ShopManager::ShopType::Man);
    case SkinType::ENVI:
        return static_cast<int>(ShopManager::ShopType::Envi);
    case SkinType::TRAIL:
        return static_cast<int>(ShopManager::ShopType::Trail);
    }
    // Reached only by a value outside the enum, which counts as a car.
    return static_cast<int>(ShopManager::ShopType::Car);
}
