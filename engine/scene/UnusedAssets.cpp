/*
 * Keeps a process-wide list of cache sweepers and runs them in repeated passes. The list holds
 * weak pointers, so a sweeper drops out once its Registration is gone.
 */
#include "engine/scene/UnusedAssets.h"

#include "engine/base/FreedPages.h"

#include <vector>

namespace rr {
namespace {

std::vector<std::weak_ptr<UnusedAssets::Sweeper>>& Sweepers() {
    static std::vector<std::weak_ptr<UnusedAssets::Sweeper>> sweepers;
    return sweepers;
}

std::size_t SweepOnce() {
    // A copy: a sweeper may free a cache that unregisters itself.
    const auto snapshot = Sweepers();
    std::size_t freed = 0;
    for (const auto& weak : snapshot) {
        if (auto sweeper = weak.lock()) {
            freed += (*sweeper)();
        }
    }
    std::erase_if(Sweepers(), [](const auto& weak) { return weak.expired(); });
    return freed;
}

} // namespace

UnusedAssets::Registration UnusedAssets::Add(Sweeper sweeper) {
    auto owned = std::make_shared<Sweeper>(std::move(sweeper));
    Sweepers().push_back(owned);
    return Registration(owned);
}

std::size_t UnusedAssets::Unload() {
    std::size_t total = 0;
    // If passes free 3, 2 and 0 assets, the third ends the loop and the total is 5. A sweeper must
    // therefore eventually return 0.
    for (std::size_t freed = SweepOnce(); freed > 0; freed = SweepOnce()) {
        total += freed;
    }
    if (total > 0) {
        FreedPages::Request();
    }
    return total;
}

} // namespace rr
