/*
 * Shows and pays a drawn prize, branching on its type both times: a skin goes through SkinPrize,
 * coins through the level screens.
 */
#include "game/meta/ChestItem.h"

#include "game/core/GameManager.h"
#include "game/core/LevelScreens.h"
#include "game/meta/SkinPrize.h"

void ChestItem::InitPrize(PrizeType type) {
    rr::Image* image = imgPrize.Get();
    if (image == nullptr) {
        return;
    }
    image->sprite = type == PrizeType::SKINS ? prize.imgItemPrize : imgCoin;
    // An id of 0 means no texture, so there is no native size to take.
    if (image->sprite != 0) {
        image->SetNativeSize();
    }
}

void ChestItem::GetPrize(PrizeType type, int coins) const {
    if (type == PrizeType::SKINS) {
        SkinPrize::PutOn(prize);
        return;
    }
    LevelScreens* screens = GameManager::instance != nullptr ? GameManager::instance->screens.Get() : nullptr;
    if (screens != nullptr) {
        screens->AddCoin(coins);
    }
}
