#include "engine/scene/AssetCache.h"

#include "engine/scene/UnusedAssets.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

struct Clip {
    std::string name;
};

// Makes clips by name and counts how often it had to.
struct ClipMaker {
    int made = 0;
    auto For(const std::string& name) {
        return [this, name] {
            ++made;
            return Clip{name};
        };
    }
};

TEST(AssetCacheTest, UnloadFreesWhatNobodyHoldsAndKeepsWhatIsInUse) {
    AssetCache<std::string, Clip> cache;
    ClipMaker maker;
    const auto horn = cache.Get("horn", maker.For("horn"));
    cache.Get("coin", maker.For("coin"));
    EXPECT_EQ(cache.Get("horn", maker.For("horn")), horn) << "a second Get shares the first";
    EXPECT_EQ(maker.made, 2);

    EXPECT_EQ(UnusedAssets::Unload(), 1u);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Get("horn", maker.For("horn")), horn) << "the clip in use stays";
    EXPECT_EQ(cache.Get("coin", maker.For("coin"))->name, "coin");
    EXPECT_EQ(maker.made, 3) << "the freed clip is made again on its next use";
}

// A copy kept elsewhere (a GPU copy) can only go once its source went, so the
// sweep repeats while a pass frees anything, whatever order the two registered.
TEST(AssetCacheTest, UnloadRepeatsUntilTheCopiesOfFreedAssetsGoToo) {
    std::optional<std::weak_ptr<const Clip>> copyOf;
    const auto copies = UnusedAssets::Add([&]() -> std::size_t {
        if (copyOf && copyOf->expired()) {
            copyOf.reset();
            return 1;
        }
        return 0;
    });
    AssetCache<std::string, Clip> cache;
    copyOf = cache.Get("win", [] { return Clip{"win"}; });

    EXPECT_EQ(UnusedAssets::Unload(), 2u);
    EXPECT_FALSE(copyOf.has_value());
    EXPECT_EQ(UnusedAssets::Unload(), 0u);
}

TEST(AssetCacheTest, ACacheThatIsGoneIsNoLongerSwept) {
    int sweeps = 0;
    {
        const auto registration = UnusedAssets::Add([&] {
            ++sweeps;
            return std::size_t{0};
        });
        UnusedAssets::Unload();
    }
    UnusedAssets::Unload();
    EXPECT_EQ(sweeps, 1);
}

} // namespace
} // namespace rr
