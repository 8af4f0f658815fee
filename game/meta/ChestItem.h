#pragma once

// The prize card of the chest (the race prize reuses it): the image of what
// was won, and the claim that pays it. A skin prize is put on through the
// shop, so it lands exactly as a bought skin does, in the running level too.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/meta/PrizeItemType.h"
#include "game/meta/PrizeType.h"

#include <cstdint>

class ChestItem : public rr::ComponentOf<ChestItem> {
public:
    std::uint32_t imgCoin = 0; // texture id shown for a coin prize
    rr::Ref<rr::Image> imgPrize;
    PrizeItemType prize; // the skin of the last skin roll

    // The card shows the skin's icon, or the coin, at its native size.
    void InitPrize(PrizeType type);
    // A skin: owned, its shop tab opened, chosen and put on. Coins: paid into
    // the HUD counter with its fly-in.
    void GetPrize(PrizeType type, int coins) const;
};
