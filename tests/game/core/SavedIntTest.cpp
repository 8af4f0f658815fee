/*
 * Checks how SavedInt brings a stored number into its range on reading and on writing. Each case
 * stores a raw value through Preferences, reads it through SavedInt, then looks at the result, the
 * log and the value left in the store. One constant mends to the nearest end of its range, the
 * other to its default.
 */
#include "game/core/SavedInt.h"

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

constexpr SavedInt kCount{"COUNT", 1, 0, 100};
constexpr SavedInt kSkin{"SKIN", 0, 0, 13, SavedInt::Mend::ToDefault};

class SavedIntTest : public ::testing::Test {
protected:
    SavedIntTest() : prefs(store) { rr::Preferences::Install(&prefs); }
    // Uninstalls the preferences before the members go, so the global pointer never refers to a
    // destroyed object.
    ~SavedIntTest() override { rr::Preferences::Install(nullptr); }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
};

TEST_F(SavedIntTest, AValueOutsideTheRangeIsMendedSavedAndReportedOnce) {
    struct Case {
        const char* what;
        const SavedInt& saved;
        std::optional<int> stored; // nothing: the key is absent
        int reads;
        bool warns;
    };
    const Case cases[] = {
        {"absent: the default", kCount, std::nullopt, 1, false},
        {"inside", kCount, 42, 42, false},
        {"both ends are inside", kCount, 100, 100, false},
        {"a count above its ceiling", kCount, kIntMax, 100, true},
        {"a count below its floor", kCount, kIntMin, 0, true},
        {"an id the game lacks", kSkin, 99, 0, true},
        {"a negative id", kSkin, -1, 0, true},
        {"the last id", kSkin, 13, 13, false},
    };
    for (const Case& c : cases) {
        // Drops the value mended by the previous case; the absent case needs the key gone.
        prefs.DeleteAll();
        if (c.stored) {
            prefs.SetInt(c.saved.key, *c.stored);
        }
        rr::LogCapture log;
        EXPECT_EQ(c.saved.Read(), c.reads) << c.what;
        // The second read finds the mended value in the store, so the count of warnings below has
        // to stay at one.
        EXPECT_EQ(c.saved.Read(), c.reads) << c.what;
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << c.what;
        if (c.warns) {
            EXPECT_EQ(log.Lines()[0].level, rr::LogLevel::Warning) << c.what;
            EXPECT_TRUE(log.Contains(std::string(c.saved.key))) << c.what;
            EXPECT_EQ(prefs.GetInt(c.saved.key), c.reads) << c.what << ": the mended value is saved";
        }
    }
}

TEST_F(SavedIntTest, WritesAreBroughtIntoTheRangeTheSameWay) {
    kCount.Write(kIntMax);
    EXPECT_EQ(prefs.GetInt("COUNT"), 100);
    // 20 lies above the last id 13 and becomes the default 0, not 13.
    kSkin.Write(20);
    EXPECT_EQ(prefs.GetInt("SKIN"), 0);
    kSkin.Write(5);
    EXPECT_EQ(prefs.GetInt("SKIN"), 5);
}

} // namespace
