/*
 * Counts a coin payment into the saved progress.
 */
#include "game/meta/CollectCoins.h"

#include <algorithm>
#include <cstdint>

void CollectCoins::AddProg() {
    // Added in 64 bits so the sum cannot overflow before the cap: 190 + 50 against 200 gives 200.
    progress = static_cast<int>(std::min<std::int64_t>(std::int64_t{progress} + coin, requirement));
    SaveToData();
}
