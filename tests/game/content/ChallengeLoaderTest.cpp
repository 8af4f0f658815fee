/*
 * Feeds challenge tables to ChallengeLoader and checks what it returns or refuses. GoodTable makes
 * a valid text, the fixture writes it to a temporary file and reads it back, and the refusal test
 * repeats this with one edit at a time. The shipped table is checked as well, for its numbering
 * and its prizes.
 */
#include "game/content/ChallengeLoader.h"

#include "tests/game/content/TableEdits.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Twenty entries numbered by position; entry 1 is the rounding case.
std::string GoodTable() {
    std::string text = "{\"challenges\": [\n";
    for (int n = 0; n < 20; ++n) {
        const int cost = n == 1 ? 75 : 100;
        // The edits in the refusal test match this text exactly, so a change of spacing or field
        // order here has to be made there too.
        text += std::string(n == 0 ? "" : ",\n") + "  {\"challengeNum\": " + std::to_string(n) +
                ", \"time\": 60, \"move\": 10, \"cost\": " + std::to_string(cost) +
                ", \"coef\": 1.5, \"unlockLevel\": " + std::to_string(n * 3) + "}";
    }
    return text + "\n]}";
}

class ChallengeLoaderTest : public ::testing::Test {
protected:
    ChallengeLoaderTest() {
        // The process id keeps test processes that run at the same time from sharing a file.
        file =
            std::filesystem::temp_directory_path() / ("rr-challenges-" + std::to_string(getpid()) + ".json");
    }
    ~ChallengeLoaderTest() override { std::filesystem::remove(file); }

    ScriptableChallengeDatas Read(const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(file) << text;
        return ChallengeLoader::Read(file);
    }

    std::filesystem::path file;
};

TEST_F(ChallengeLoaderTest, EntriesReadInOrderAndThePrizeIsTruncated) {
    const ScriptableChallengeDatas table = Read(GoodTable());
    ASSERT_EQ(table.Datas.size(), 20u);
    EXPECT_EQ(table.GetItem(1).Prize(), 112) << "1.5 x 75 is 112.5, truncated";
    EXPECT_EQ(table.GetItem(0).Prize(), 150);
    EXPECT_EQ(table.GetItem(19).unlockLevel, 57);
}

TEST_F(ChallengeLoaderTest, TheShippedTableIsWinnableAndNumberedByPosition) {
    const ScriptableChallengeDatas table = ChallengeLoader::Load();
    ASSERT_GE(table.Datas.size(), 20u);
    for (std::size_t n = 0; n < table.Datas.size(); ++n) {
        EXPECT_EQ(table.Datas[n].challengeNum, static_cast<int>(n));
        EXPECT_GT(table.Datas[n].Prize(), table.Datas[n].cost) << "a first win pays back more than its price";
    }
}

TEST_F(ChallengeLoaderTest, BadTablesNameTheFileAndTheEntry) {
    // A row holds the text to find, its replacement and what the message must contain. Unlock
    // levels are three times the position, so 9 picks entry 3 and 12 entry 4. A renamed list is
    // reported under its new key, and cutting entry 19 leaves 19 of the 20 needed.
    ExpectRefused(
        GoodTable(),
        {
            {"{\"challenges\": [", "{", ": (json): "},
            {"\"challenges\"", "\"challenge\"", ": challenge: "},
            {"{\"challengeNum\": 3,", "{\"challengeNum\": 4,",
             ": challenges[3].challengeNum: is 4, the entry's position is 3"},
            {"{\"challengeNum\": 0, \"time\": 60", "{\"challengeNum\": 0, \"time\": 0",
             ": challenges[0].time: "},
            {"{\"challengeNum\": 2, \"time\": 60, \"move\": 10",
             "{\"challengeNum\": 2, \"time\": 60, \"move\": -1", ": challenges[2].move: "},
            {"{\"challengeNum\": 5, \"time\": 60, \"move\": 10, \"cost\": 100, \"coef\": 1.5",
             "{\"challengeNum\": 5, \"time\": 60, \"move\": 10, \"cost\": 100, \"coef\": 0.001",
             ": challenges[5].coef: "},
            {"\"unlockLevel\": 9}", "\"unlockLevel\": 9, \"colour\": 1}", ": challenges[3].colour: "},
            {"\"unlockLevel\": 12}", "\"unlockLevel\": -1}", ": challenges[4].unlockLevel: "},
            {",\n  {\"challengeNum\": 19, \"time\": 60, \"move\": 10, \"cost\": 100, \"coef\": 1.5, "
             "\"unlockLevel\": 57}",
             "", ": challenges: the list shows 20 challenges, the table holds 19"},
        },
        file, [this](const std::string& text) { Read(text); });
}

} // namespace
