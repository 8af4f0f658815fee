#include "engine/base/Random.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

namespace rr {
namespace {

// Seeds whose first draw has all 24 value bits set / clear, found by search;
// they pin the ends of the inclusive float ranges without any statistics.
constexpr uint32_t kSeedFirstValueOne = 19'333'426;
constexpr uint32_t kSeedFirstValueZero = 3'054'910;

// Every test starts from a known seed, whatever ran before it.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(12345); }
    void TearDown() override { Random::InitState(Random::kDefaultSeed); }
};

// Pinned outputs: a change to the generator, the seeding or the integer
// mapping (or a platform that computes them differently) breaks replays of
// seeded runs, and shows here first. Values from an independent reference.
TEST_F(RandomTest, SeedGivesTheReferenceSequence) {
    Random::InitState(42);
    const std::array<uint32_t, 4> raw = {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6};
    for (uint32_t expected : raw) {
        EXPECT_EQ(Random::NextUInt(), expected);
    }
    Random::InitState(42);
    const std::array<int, 8> ranged = {413, 969, 3, 539, 650, 594, 684, 522};
    for (int expected : ranged) {
        EXPECT_EQ(Random::Range(0, 1000), expected);
    }
}

TEST_F(RandomTest, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 64; ++i) {
            out.push_back(i % 2 == 0 ? Random::Value() : static_cast<float>(Random::Range(-50, 50)));
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    // Re-seeding mid-sequence restarts it.
    Random::InitState(7);
    Random::Value();
    EXPECT_EQ(draw(7), draw(7));
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 3}, {-5, -2}, {-3, 4}, {0, 1}, {10, 17}};
    for (const Case& c : cases) {
        std::map<int, int> counts;
        const int draws = 2000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) {
            const int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++counts[value];
        }
        ASSERT_EQ(static_cast<int>(counts.size()), c.max - c.min) << c.min << ".." << c.max;
        // Roughly even: a mapping with an off-by-one or a skewed fold would
        // starve or flood one value far beyond this.
        for (const auto& [value, count] : counts) {
            EXPECT_NEAR(count, 2000, 200) << "value " << value << " in " << c.min << ".." << c.max;
        }
    }
}

TEST_F(RandomTest, IntRangeReturnsMinWhenEmptyOrReversed) {
    const std::array<std::array<int, 2>, 4> cases = {{{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}}};
    Random::InitState(1);
    const uint32_t next = Random::NextUInt();
    for (const auto& c : cases) {
        Random::InitState(1);
        EXPECT_EQ(Random::Range(c[0], c[1]), c[0]);
        // Nothing was drawn: the sequence is where it was.
        EXPECT_EQ(Random::NextUInt(), next);
    }
}

TEST_F(RandomTest, IntRangeHandlesTheWidestSpan) {
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, FloatDrawsIncludeBothEnds) {
    struct Case {
        uint32_t seed;
        float value;
        float low;  // Range(2, 5) and Range(5, 2)
        float wide; // Range(-FLT_MAX, FLT_MAX)
    };
    const Case cases[] = {
        {kSeedFirstValueOne, 1.0f, 5.0f, FLT_MAX},
        {kSeedFirstValueZero, 0.0f, 2.0f, -FLT_MAX},
    };
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Value(), c.value);
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(2.0f, 5.0f), c.low);
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(5.0f, 2.0f), c.low);
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(-FLT_MAX, FLT_MAX), c.wide);
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(0.1f, 0.7f), c.value == 1.0f ? 0.7f : 0.1f);
    }
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirBounds) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = Random::Range(-1.5f, 0.25f);
        ASSERT_GE(ranged, -1.5f);
        ASSERT_LE(ranged, 0.25f);
        EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, NanBoundGivesMin) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Random::Range(1.0f, nan), 1.0f);
    EXPECT_TRUE(std::isnan(Random::Range(nan, 1.0f)));
}

} // namespace
} // namespace rr
