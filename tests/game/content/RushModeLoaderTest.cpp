/*
 * Checks how the table of rival runners is read, which tables are refused, and whether the shipped
 * table makes fair races. The first two tests write a small table to a temporary file and read it
 * back, either whole or with one piece changed. The last one loads the game's own table and works
 * out, from the step at which each profile finishes, how often a flawless player comes first.
 */
#include "game/content/RushModeLoader.h"

#include "game/modes/RushModeManager.h"
#include "tests/game/content/TableFileFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <string>

namespace {

// Four profiles; profile 2 reaches the last step early and stays there.
std::string GoodTable() {
    // Each profile has fifteen steps that never go down, with values from 1 to 15. The refusal
    // test finds its pieces by exact text, so a change of spacing or numbers here must be made
    // there too.
    return "{\"profiles\": [\n"
           "  {\"name\": \"Ann\", \"levels\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14]},\n"
           "  {\"name\": \"Bo\", \"levels\": [2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]},\n"
           "  {\"name\": \"Cy\", \"levels\": [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 15, 15]},\n"
           "  {\"name\": \"Di\", \"levels\": [1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13]}\n"
           "]}";
}

class RushModeLoaderTest : public TableFileTest {
protected:
    RushModeLoaderTest() : TableFileTest("rr-race") {}

    // The text has to be on disk before the loader opens the file, so the write comes first.
    ScriptableRushModeDatas Read(const std::string& text) {
        Write(text);
        return RushModeLoader::Read(file);
    }
};

TEST_F(RushModeLoaderTest, ProfilesReadInOrder) {
    const ScriptableRushModeDatas table = Read(GoodTable());
    ASSERT_EQ(table.Datas.size(), 4u);
    EXPECT_EQ(table.GetItem(2).name, "Cy");
    EXPECT_EQ(table.GetItem(2).levels[12], 15);
    EXPECT_EQ(table.GetItem(3).levels.size(), 15u);
}

TEST_F(RushModeLoaderTest, BadTablesNameTheFileAndTheEntry) {
    // Each row holds a piece of the good table, what to put in its place and the message expected
    // after the file's name. Entries and steps are numbered from 0. In the row about falling
    // steps, Di's steps become 1, 1, 2, 3, 4, 5, 4, so step 6 holds 4 after a 5 and is refused.
    // The rows with 0 and 16 mark the two ends of the allowed range.
    ExpectRefusals(
        GoodTable(),
        {
            {"{\"profiles\": [", "{", ": (json): "},
            {"\"profiles\"", "\"bots\"", ": bots: "},
            {"\"Bo\"", "\"\"", ": profiles[1].name: '' must have 1 to 10 characters"},
            {"\"Bo\"", "\"Bartholomew\"", ": profiles[1].name: 'Bartholomew' must have 1 to 10"},
            {"\"Di\"", "\"Ann\"", ": profiles[3].name: 'Ann' is already the name of another bot"},
            {"\"Cy\"", "\"Player\"", ": profiles[2].name: 'Player' is the player's runner"},
            {"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14]",
             "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]", ": profiles[0].levels: "},
            {"[2, 2, 3, 4", "[0, 2, 3, 4", ": profiles[1].levels[0]: "},
            {"13, 15, 15, 15]", "13, 15, 15, 16]", ": profiles[2].levels[14]: "},
            {"[1, 1, 2, 3, 4, 5, 6, 7", "[1, 1, 2, 3, 4, 5, 4, 7",
             ": profiles[3].levels: step 6 is 4, below the step before it"},
            {"\"name\": \"Ann\",", "\"name\": \"Ann\", \"speed\": 2,", ": profiles[0].speed: "},
            {",\n  {\"name\": \"Di\", \"levels\": [1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13]}", "",
             ": profiles: a race draws 4 different bots, the table holds 3"},
        },
        [](const std::filesystem::path& table) { RushModeLoader::Read(table); });
}

// The step a profile stands on when it first reaches the last step, as the
// player's step then; 16 when it never does within the race.
int FinishesAt(const ScriptableRushModeData& profile) {
    for (std::size_t k = 0; k < profile.levels.size(); ++k) {
        if (profile.levels[k] == RushModeManager::MAX_LEVEL) {
            // The index starts at 0 and the player's steps at 1. In the good table Cy first holds
            // 15 at index 12, which gives 13, and Bo at index 14, which gives 15.
            return static_cast<int>(k) + 1;
        }
    }
    return RushModeManager::MAX_LEVEL + 1;
}

TEST_F(RushModeLoaderTest, TheShippedProfilesMakeRacesCloseAndWinnable) {
    const ScriptableRushModeDatas table = RushModeLoader::Load();
    // At least eight profiles also keep the number of possible draws, used as a divisor below,
    // above zero.
    ASSERT_GE(table.Datas.size(), 8u);
    int slow = 0; // profiles the player, winning every level, finishes with or before
    for (const ScriptableRushModeData& profile : table.Datas) {
        for (std::size_t k = 0; k < profile.levels.size(); ++k) {
            // A player who wins every level stands on step k + 1 at index k, so at index 4 a
            // profile must be between 3 and 7.
            EXPECT_LE(std::abs(profile.levels[k] - static_cast<int>(k + 1)), 2)
                << profile.name << " strays from the player at step " << k + 1;
        }
        // Finishing on the same step as the player counts as slow, so Bo with 15 and Ann with 16
        // would both count, and Cy with 13 would not.
        slow += FinishesAt(profile) >= RushModeManager::MAX_LEVEL ? 1 : 0;
    }
    // First place needs four slow bots drawn out of the table.
    const auto choose4 = [](int n) {
        // The number of ways to pick 4 out of n. The product of four numbers in a row divides
        // evenly by 24, and for n from 0 to 3 one factor is zero, so the result is 0.
        return n * (n - 1) * (n - 2) * (n - 3) / 24;
    };
    // The cast comes before the division, which would otherwise be done in whole numbers. With 7
    // slow profiles out of 8 the chance is 35 / 70 = 0.5 and passes; with 6 it is 15 / 70, about
    // 0.21, and fails.
    const double first = static_cast<double>(choose4(slow)) / choose4(static_cast<int>(table.Datas.size()));
    EXPECT_GT(first, 0.3) << "a flawless player should win first place often";
    EXPECT_LT(first, 0.7) << "and not always";
}

} // namespace
