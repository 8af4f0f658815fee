// The prize chest as a player meets it, through the automation protocol: a
// ticket roll pinned to the skin rate's boundary, the claim putting the skin
// on through the shop, the rolls for an ad watched, closed early or not
// served, and a coin prize flying into the counter.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// Every ad load fills, play runs, the calendar is closed, the ads have had
// time to load and the chest is open from the HUD: 7 answers.
const std::string kChestOpen = "ads fill on\n"
                               "network on\n"
                               "loading-skip\n"
                               "login close\n"
                               "advance 2\n"
                               "click Canvas/groupBtn/btnChest\n"
                               "advance 0.1\n";
// Must equal the number of lines in kChestOpen, since each command yields one answer. A command
// added there without raising this shifts each index the tests below use.
constexpr std::size_t kChestOpenAnswers = 7;

// The answers after the opening ones and the leading commands before them.
std::vector<nlohmann::json> After(const GameRun& run, std::size_t leading = 0) {
    // With one leading command, 1 + 7 = 8 answers are dropped, so a run of 16 leaves the 8 that
    // the first test indexes from 0.
    const std::size_t skip = leading + kChestOpenAnswers;
    // A run that stopped early gives an empty vector instead of an iterator past the end, so the
    // caller's size check fails cleanly.
    return run.answers.size() > skip
               ? std::vector<nlohmann::json>(run.answers.begin() + static_cast<std::ptrdiff_t>(skip),
                                             run.answers.end())
               : std::vector<nlohmann::json>{};
}

// The rate 0.3 is the last value that must still win a skin; the next test uses 0.30001 and must
// get coins. Together they pin the comparison as inclusive.
TEST(ChestScenarioTest, ATicketRollAtExactlyTheSkinRateWinsASkinThatTheClaimPutsOn) {
    const auto dir = TempDir("chest-skin");
    // The tickets are stored before the chest opens, which puts one extra answer in front of the
    // opening seven; hence the 1 passed to After.
    const GameRun run = RunGame(dir, "prefs-set TICKET int 3\n" + kChestOpen +
                                         "chest\n"
                                         "chest rate 0.3\n"
                                         "chest roll\n"
                                         "advance 2.6\n"
                                         "chest\n"
                                         "chest claim\n"
                                         "shop\n"
                                         "text Canvas/Tickets/Value\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<nlohmann::json> answers = After(run, 1);
    // Fatal on purpose: the fixed indices below, 0 to 7, are valid only with exactly eight
    // answers.
    ASSERT_EQ(answers.size(), 8U);
    EXPECT_TRUE(answers[0]["open"].get<bool>());
    EXPECT_TRUE(answers[0]["roll"].get<bool>());
    EXPECT_TRUE(answers[0]["crate"].get<bool>());
    // Read right after the roll, before any time passes: the ticket is already spent (3 to 2) and
    // the chest is busy, so a second roll is not offered.
    const nlohmann::json& rolled = answers[2];
    EXPECT_TRUE(rolled["taken"].get<bool>());
    EXPECT_EQ(rolled["tickets"], 2);
    EXPECT_TRUE(rolled["busy"].get<bool>());
    EXPECT_FALSE(rolled["roll"].get<bool>());
    // After 2.6 seconds the roll is over and the card has taken the crate's place.
    const nlohmann::json& card = answers[4];
    EXPECT_TRUE(card["card"].get<bool>());
    EXPECT_FALSE(card["crate"].get<bool>());
    // Fatal because the kind and id read next belong to a skin prize, and indexing a const json
    // object with a missing key is undefined.
    ASSERT_EQ(card["prize"]["type"], "skin");
    EXPECT_EQ(card["prize"]["text"], "Claim");
    // Which skin comes up is not pinned, so kind and id are taken from the card and looked up in
    // the shop's answer.
    const std::string kind = card["prize"]["kind"];
    const int id = card["prize"]["id"];
    const nlohmann::json& claimed = answers[5];
    EXPECT_FALSE(claimed["card"].get<bool>());
    EXPECT_TRUE(claimed["crate"].get<bool>()) << "back to the crate at once";
    EXPECT_EQ(answers[6]["inUse"][kind], id) << "the won " << kind << " skin is on";
    // The counter on screen is text, hence the string; it still reads 2, so the claim cost no
    // further ticket.
    EXPECT_EQ(answers[7]["text"], "2");
}

TEST(ChestScenarioTest, WithoutATicketOnlyAWatchedAdRollsAndTheCoinsFlyIn) {
    const auto dir = TempDir("chest-ads");
    const GameRun run = RunGame(dir, kChestOpen + "chest roll\n"
                                                  "chest rate 0.30001\n"
                                                  "ads next skipped\n"
                                                  "chest ads\n"
                                                  "advance 8\n"
                                                  "chest\n"
                                                  "ads next finished\n"
                                                  "chest ads\n"
                                                  "advance 8\n"
                                                  "chest\n"
                                                  "chest claim\n"
                                                  "advance 1\n"
                                                  "chest\n"
                                                  "advance 0.6\n"
                                                  "chest\n"
                                                  "prefs-get COIN\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<nlohmann::json> answers = After(run);
    ASSERT_EQ(answers.size(), 16U);
    // No ticket was stored in this run, so the roll is refused.
    EXPECT_FALSE(answers[0]["taken"].get<bool>()) << "the roll button is not interactive";
    EXPECT_FALSE(answers[0]["roll"].get<bool>());
    const nlohmann::json& skipped = answers[5];
    EXPECT_FALSE(skipped["card"].get<bool>());
    EXPECT_TRUE(skipped["crate"].get<bool>()) << "an ad closed early shows the crate again";
    const nlohmann::json& card = answers[9];
    ASSERT_TRUE(card["card"].get<bool>());
    ASSERT_EQ(card["prize"]["type"], "coins");
    // The amount is not pinned either: it is checked against the range, both ends included, then
    // reused for the label and the balance.
    const int coins = card["prize"]["coins"];
    EXPECT_GE(coins, 300);
    EXPECT_LE(coins, 999);
    EXPECT_EQ(card["prize"]["text"], "<sprite=0> " + std::to_string(coins));
    EXPECT_EQ(card["tickets"], 0);
    // One second after the claim the card must still be up; by 1.6 seconds, two answers later, it
    // must be gone.
    EXPECT_TRUE(answers[12]["card"].get<bool>()) << "the card waits for the fly-in";
    EXPECT_FALSE(answers[14]["card"].get<bool>());
    // The balance must equal the prize alone, so a prize paid twice or coins from elsewhere in the
    // run would fail here.
    EXPECT_EQ(answers[15]["value"], coins);
}

TEST(ChestScenarioTest, AnAdThatCannotBeShownSaysSoOverTheHiddenCrateAndClosingBringsItBack) {
    const auto dir = TempDir("chest-failed");
    const GameRun run = RunGame(dir, kChestOpen + "ads next failed\n"
                                                  "chest ads\n"
                                                  "advance 8\n"
                                                  "chest\n"
                                                  "active Canvas/dialogLoadAdsFails\n"
                                                  "click Canvas/dialogLoadAdsFails/Panel/btnClose\n"
                                                  "advance 0.1\n"
                                                  "chest\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<nlohmann::json> answers = After(run);
    ASSERT_EQ(answers.size(), 8U);
    EXPECT_FALSE(answers[3]["crate"].get<bool>());
    // A failed ad must also release the chest; the crate is hidden by the dialog's presence, not
    // by a roll still in progress.
    EXPECT_FALSE(answers[3]["busy"].get<bool>());
    EXPECT_TRUE(answers[4]["active"].get<bool>());
    EXPECT_TRUE(answers[7]["crate"].get<bool>());
    // Closing the dialog must not close the chest underneath it.
    EXPECT_TRUE(answers[7]["open"].get<bool>());
}

} // namespace
