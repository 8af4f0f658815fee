#pragma once

// A skin handed out as a prize, by the chest, the race and the login
// calendar alike: one of every skin the player does not own yet, all four
// kinds together, so each unowned skin is equally likely and a kind with
// more of them left wins more often. The winner is put on through the shop,
// so it lands exactly as a bought skin does, in the running level too.

#include "game/meta/PrizeItemType.h"

#include <optional>
#include <vector>

class SkinPrize {
public:
    // Every skin not owned, cars, men, envis and trails, each in id order,
    // with its icon.
    static std::vector<PrizeItemType> Unowned();
    // One of them, drawn uniformly; none once every skin is owned.
    static std::optional<PrizeItemType> Draw();
    // Owned, its shop tab opened, chosen and put on.
    static void PutOn(const PrizeItemType& skin);
};
