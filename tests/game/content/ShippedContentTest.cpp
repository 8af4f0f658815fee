// The shipped levels and challenges, as the game and CI load them.

#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/LevelSolver.h"
#include "game/core/GameManager.h"
#include "tools/levels/LevelGenerator.h"

#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace {

// The layouts are read once and shared by the tests of this suite, which only read them. That
// avoids parsing the files again for each test.
class ShippedContent : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path assets = AssetPaths::Root();
        ASSERT_FALSE(assets.empty()) << "no assets directory (set RINGROAD_ASSETS)";
        sLevels = CatalogueLoader::LoadLevels(assets / "levels", "level", GameManager::MAX_LEVEL);
        sChallenges =
            CatalogueLoader::LoadLevels(assets / "challenges", "challenge", CatalogueLoader::kChallengeCount);
    }
    // Returns a new list with the levels first and the challenges after them, so a test can use it
    // freely without touching the shared ones.
    static std::vector<LevelFile> All() {
        std::vector<LevelFile> all = sLevels;
        all.insert(all.end(), sChallenges.begin(), sChallenges.end());
        return all;
    }
    inline static std::vector<LevelFile> sLevels;
    inline static std::vector<LevelFile> sChallenges;
};

TEST_F(ShippedContent, EveryLayoutSolvesAndAllOfThemWithinASecond) {
    const std::vector<LevelFile> all = All();
    ASSERT_EQ(all.size(), 91u);
    // Only the solving is timed. Loading and copying are done before this point, and the results
    // are kept and checked after the clock has been read.
    const auto start = std::chrono::steady_clock::now();
    std::vector<SolveResult> results;
    for (const LevelFile& level : all) {
        results.push_back(SolveLevel(level));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(results[i].solved) << all[i].source;
        // A solution has exactly one move for each car, so a solved result with more or fewer
        // moves than cars is an error.
        EXPECT_EQ(results[i].moves.size(), all[i].cars.size()) << all[i].source;
    }
}

TEST_F(ShippedContent, NoLayoutRepeatsAnother) {
    const std::vector<LevelFile> all = All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a layout with itself. For 91 layouts
        // that makes 91 * 90 / 2 = 4095 comparisons.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(SameLayout(all[i], all[j])) << all[i].source << " and " << all[j].source;
        }
    }
}

TEST_F(ShippedContent, EveryLotSizeIsUsedAndTheBigOnesAreScaledDown) {
    std::set<std::string> sizes;
    for (const LevelFile& level : sLevels) {
        sizes.insert(level.size);
        if (level.size == "9x9" || level.size == "15x25") {
            EXPECT_LT(level.scale, 1.0f) << level.source;
            // The scale must equal the default for its size, so a hand-set value fails even if it
            // is below 1.
            EXPECT_FLOAT_EQ(level.scale, DefaultScale(level.size)) << level.source;
        } else {
            EXPECT_FLOAT_EQ(level.scale, 1.0f) << level.source;
        }
        // Only the main controller is driven round the ring and counted out.
        for (const LevelCar& car : level.cars) {
            EXPECT_EQ(car.controller, CarControllerKind::Main) << level.source;
        }
    }
    // Only the levels fill this set, so a lot size found in the challenges alone does not count as
    // used.
    EXPECT_EQ(sizes.size(), kLotSizes.size());
}

TEST_F(ShippedContent, TheFirstLevelsAreTinyAndIntroduceOneThingAtATime) {
    EXPECT_EQ(sLevels[0].cars.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sLevels[i].size, "3x3");
        EXPECT_TRUE(sLevels[i].obstacles.empty());
    }
    // Gives the index, counted from 0, of the first level that passes the test, or -1 if there is
    // none. The lower bounds below turn a -1 into a failure, so a feature that never appears is
    // noticed.
    auto firstWith = [this](auto has) {
        for (std::size_t i = 0; i < sLevels.size(); ++i) {
            if (has(sLevels[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int firstObstacle = firstWith([](const LevelFile& l) { return !l.obstacles.empty(); });
    const int firstPedestrian = firstWith([](const LevelFile& l) { return !l.pedestrians.empty(); });
    const int firstBig = firstWith([](const LevelFile& l) { return l.size == "9x9" || l.size == "15x25"; });
    // Index 3 is the fourth level, just after the three tiny ones. The checks that follow fix the
    // order: obstacles, then pedestrians, then a big lot, by the eleventh level at the latest.
    EXPECT_GE(firstObstacle, 3);
    EXPECT_GT(firstPedestrian, firstObstacle);
    EXPECT_GT(firstBig, firstPedestrian);
    EXPECT_LE(firstBig, 10);
}

TEST_F(ShippedContent, DifficultyRisesThroughTheList) {
    std::vector<float> difficulty;
    for (const LevelFile& level : sLevels) {
        difficulty.push_back(SolveLevel(level).difficulty);
    }
    // The range includes from and leaves out to, which must be larger, or the division would be by
    // zero.
    auto mean = [&difficulty](std::size_t from, std::size_t to) {
        return std::accumulate(difficulty.begin() + from, difficulty.begin() + to, 0.0f) /
               static_cast<float>(to - from);
    };
    // The division rounds down and the last group takes what is left over: 20 levels would be
    // split into 6, 6 and 8.
    const std::size_t third = difficulty.size() / 3;
    EXPECT_LT(mean(0, third), mean(third, 2 * third));
    EXPECT_LT(mean(third, 2 * third), mean(2 * third, difficulty.size()));
    // Each of the first five is at least as hard as the one before it but one.
    for (std::size_t i = 2; i < 5; ++i) {
        // Levels are compared two apart, 2 with 0, 3 with 1 and 4 with 2, so one level may be
        // easier than its neighbour while the trend still holds.
        EXPECT_GE(difficulty[i], difficulty[i - 2]) << i;
    }
}

} // namespace
