/*
 * Checks how DataGame reads and writes the player's saved values through Preferences backed by a
 * store in memory. A test usually writes raw keys, calls Launch to start the game over them, and
 * then compares getters, stored keys and the static mirrors. Keys that startup should react to
 * must be set before Launch; those meant only for a later call are set after it. The statics
 * outlive the scene, so a test that relies on one sets it itself or lets Launch do so.
 */
#include "game/core/DataGame.h"

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class DataGameTest : public ::testing::Test {
protected:
    DataGameTest() : prefs(store) { rr::Preferences::Install(&prefs); }
    // Withdraws the global pointer before prefs and store are destroyed. The scene goes after this
    // body has run, so by then no preferences are installed.
    ~DataGameTest() override { rr::Preferences::Install(nullptr); }

    // One start of the game: a fresh scene whose DataGame is created over
    // whatever the store holds.
    DataGame& Launch() {
        // The assignment destroys the previous scene before the new DataGame is added, so the two
        // never overlap. A reference from an earlier Launch is dead from here on.
        scene = std::make_unique<rr::Scene>();
        return scene->CreateGameObject("DataGame").AddComponent<DataGame>();
    }

    // Declared before prefs, which is constructed on it and must be destroyed first.
    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::Scene> scene;
};

TEST_F(DataGameTest, FirstStartOwnsSkinZeroSetsPricesAndFullHearts) {
    // Written before Launch, so that CURRENT_LEVEL can only hold 7 if startup copied it from the
    // save.
    prefs.SetInt("LEVEL", 7);
    DataGame& data = Launch();
    EXPECT_EQ(DataGame::instance, &data);
    EXPECT_EQ(DataGame::CURRENT_LEVEL, 7);
    for (const char* key : {"CAR_0", "MAN_0", "ENVI_0", "TRAIL_0"}) {
        EXPECT_EQ(prefs.GetInt(key), 1) << key;
    }
    EXPECT_EQ(data.GetCurrentCarPrice(), 100);
    EXPECT_EQ(data.GetCurrentManPrice(), 150);
    EXPECT_EQ(data.GetCurrentEnviPrice(), 500);
    EXPECT_EQ(data.GetCurrentTrailPrice(), 400);
    EXPECT_EQ(data.GetCurrentHeart(), 5);
    EXPECT_EQ(data.GetCurrentDay(), 1);
    // The count starts one below zero, so the first daily reset brings it to 0.
    EXPECT_EQ(data.GetTotalday(), -1);
}

TEST_F(DataGameTest, LaterStartKeepsPricesAndResetsTheSeasonalDecoration) {
    prefs.SetInt("CAR_PRICE", 250);
    prefs.SetInt("TRAIL_PRICE", 900);
    prefs.SetInt("HEART", 2);
    prefs.SetInt("EVENT_DECORATION", static_cast<int>(EventDeco::Halloween));
    // MAN_PRICE is left unset on purpose, to show that prices are filled in one by one and not as
    // a group.
    DataGame& data = Launch();
    EXPECT_EQ(data.GetCurrentCarPrice(), 250);
    EXPECT_EQ(data.GetCurrentTrailPrice(), 900);
    EXPECT_EQ(data.GetCurrentManPrice(), 150) << "an absent price still gets its first value";
    EXPECT_EQ(data.GetCurrentHeart(), 2);
    EXPECT_EQ(data.GetEventDeco(), 0) << "no seasonal decoration survives a restart";
}

struct HeartCase {
    int hearts;
    float timeLeft;
    int expected;
};

class DataGameHeartTest : public DataGameTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(DataGameHeartTest, ARestartRefillsOnlyWithoutHeartsAndWithoutARecovery) {
    prefs.SetInt("HEART", GetParam().hearts);
    prefs.SetFloat("HeartTimeLeft", GetParam().timeLeft);
    EXPECT_EQ(Launch().GetCurrentHeart(), GetParam().expected);
}

// Only no hearts with a time of exactly 0 refills to 5. A running 12.5 seconds keeps the 0, and so
// does -1: a negative time still counts as a recovery under way.
INSTANTIATE_TEST_SUITE_P(Hearts, DataGameHeartTest,
                         ::testing::Values(HeartCase{0, 0.0f, 5}, HeartCase{0, 12.5f, 0},
                                           HeartCase{3, 0.0f, 3}, HeartCase{0, -1.0f, 0}));

// Here before is the stored balance, set the value passed in and coin the balance expected
// afterwards; earned and spent are the growth expected in the two totals.
struct CoinCase {
    const char* name;
    int before;
    int set;
    int coin;
    int earned;
    int spent;
};

class DataGameCoinTest : public DataGameTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(DataGameCoinTest, BalanceChangesKeepTheRunningTotals) {
    const CoinCase& c = GetParam();
    // Launching first keeps startup away from the balance and totals written below.
    DataGame& data = Launch();
    prefs.SetInt("COIN", c.before);
    prefs.SetInt("TOTAL_EARNED", 1000);
    prefs.SetInt("TOTAL_SPENT", 2000);
    // The value -1 is a marker no total can reach here, so a mirror that was not written can be
    // told from one that was.
    DataGame::TOTAL_EARNED = -1;
    DataGame::TOTAL_SPENT = -1;
    data.SetCurrentCoin(c.set);
    EXPECT_EQ(data.GetCurrentCoin(), c.coin);
    // For "Lower", going from 130 to 30 leaves the earned total at 1000 and raises the spent total
    // from 2000 to 2100.
    EXPECT_EQ(prefs.GetInt("TOTAL_EARNED"), 1000 + c.earned);
    EXPECT_EQ(prefs.GetInt("TOTAL_SPENT"), 2000 + c.spent);
    // The mirrors move only with their own total.
    EXPECT_EQ(DataGame::TOTAL_EARNED, c.earned > 0 ? 1000 + c.earned : -1);
    EXPECT_EQ(DataGame::TOTAL_SPENT, c.spent > 0 ? 2000 + c.spent : -1);
}

// "Negative" is a refusal: the balance stays 130 and neither total moves. "ToZero" shows that 0
// itself is accepted.
INSTANTIATE_TEST_SUITE_P(Coins, DataGameCoinTest,
                         ::testing::Values(CoinCase{"Raise", 100, 130, 130, 30, 0},
                                           CoinCase{"Lower", 130, 30, 30, 0, 100},
                                           CoinCase{"Same", 130, 130, 130, 0, 0},
                                           CoinCase{"Negative", 130, -1, 130, 0, 0},
                                           CoinCase{"ToZero", 5, 0, 0, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataGameTest, SameBalanceIsStillWritten) {
    DataGame& data = Launch();
    // The key's presence is tested because a missing balance also reads as 0; the value alone
    // would not show whether anything was written.
    ASSERT_FALSE(prefs.HasKey("COIN"));
    data.SetCurrentCoin(0);
    EXPECT_TRUE(prefs.HasKey("COIN"));
    EXPECT_FALSE(prefs.HasKey("TOTAL_EARNED"));
    EXPECT_FALSE(prefs.HasKey("TOTAL_SPENT"));
}

TEST_F(DataGameTest, NegativeTicketsAreRefused) {
    DataGame& data = Launch();
    data.SetCurrentTicket(4);
    // The refused value leaves the 4 in place; it is not clamped to 0.
    data.SetCurrentTicket(-2);
    EXPECT_EQ(data.GetCurrentTicket(), 4);
}

TEST_F(DataGameTest, OwnershipIsExactlyOne) {
    DataGame& data = Launch();
    data.SetDataCarBuy(12);
    EXPECT_EQ(prefs.GetInt("CAR_12"), 1);
    EXPECT_TRUE(data.GetDataCarHave(12));
    // A stored 2 must not count as owned, which a check for any nonzero value would let through.
    for (const char* key : {"CAR_3", "MAN_3", "ENVI_3", "TRAIL_3"}) {
        prefs.SetInt(key, 2);
    }
    EXPECT_FALSE(data.GetDataCarHave(3));
    EXPECT_FALSE(data.GetDataManHave(3));
    EXPECT_FALSE(data.GetDataEnviHave(3));
    EXPECT_FALSE(data.GetDataTrailHave(3));
    // Nothing here bought this skin: startup granted it.
    EXPECT_TRUE(data.GetDataManHave(0));
}

TEST_F(DataGameTest, SkinInUseDoesNotTouchOwnership) {
    DataGame& data = Launch();
    // The skin in use is stored under "ENVI" and ownership under "ENVI_4", so choosing a skin must
    // not create the second key.
    data.SetCurrentEnvi(4);
    EXPECT_EQ(prefs.GetInt("ENVI"), 4);
    EXPECT_FALSE(prefs.HasKey("ENVI_4"));
}

TEST_F(DataGameTest, TotalDayCountsResetsFromMinusOne) {
    DataGame& data = Launch();
    // The setter takes no value and adds one to the stored count, which reads as -1 while absent:
    // the first call stores 0, the second 1.
    data.SetTotalday();
    EXPECT_EQ(prefs.GetInt("TOTAL_DAY"), 0);
    EXPECT_EQ(DataGame::TOTAL_DAY, 0);
    data.SetTotalday();
    EXPECT_EQ(data.GetTotalday(), 1);
    EXPECT_EQ(DataGame::TOTAL_DAY, 1);
}

TEST_F(DataGameTest, ComposedKeysAppendTheNumberInDecimal) {
    DataGame& data = Launch();
    data.SetChallengeBuy(7);
    // The prize key has no underscore before its number, unlike the bought key. Changing either
    // form would lose what existing saves hold.
    data.SetChallengeReward(3, 450);
    EXPECT_EQ(prefs.GetInt("CHALLENGE_7"), 1);
    EXPECT_EQ(prefs.GetInt("CHALLENGE_PRIZE3"), 450);
    EXPECT_EQ(data.GetChallengeBuy(8), 0);
}

TEST_F(DataGameTest, SetCurrentLevelMirrorsTheSavedLevel) {
    DataGame& data = Launch();
    data.SetCurrentLevel(12);
    EXPECT_EQ(prefs.GetInt("LEVEL"), 12);
    EXPECT_EQ(DataGame::CURRENT_LEVEL, 12);
}

// A damaged or foreign save: each value the game reads back is mended on
// the first read, with one warning, and every read after that agrees.
TEST_F(DataGameTest, SavedValuesOutOfRangeAreMendedWithOneWarning) {
    struct Case {
        const char* key;
        int stored;
        int reads;
        std::function<int(const DataGame&)> get;
    };
    // A level above the ceiling is cut to it, while a negative level or an unknown skin becomes 0.
    // For cars 14 and for environments 8 are the first ids out of range.
    const Case cases[] = {
        {"LEVEL", 2147483647, DataGame::kLevelCeiling,
         [](const DataGame& d) {
             return d.GetCurrentLevel();
         }},
        {"LEVEL", -5, 0,
         [](const DataGame& d) {
             return d.GetCurrentLevel();
         }},
        {"CAR", 14, 0,
         [](const DataGame& d) {
             return d.GetCurrentCar();
         }},
        {"MAN", -1, 0,
         [](const DataGame& d) {
             return d.GetCurrentMan();
         }},
        {"ENVI", 8, 0,
         [](const DataGame& d) {
             return d.GetCurrentEnvi();
         }},
        {"TRAIL", 2147483647, 0,
         [](const DataGame& d) {
             return d.GetCurrentTrail();
         }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's key and whatever startup wrote, so that each warning belongs
        // to the current case.
        prefs.DeleteAll();
        prefs.SetInt(c.key, c.stored);
        // Capturing starts before Launch because startup may already read the value and mend it;
        // the single warning covers startup and both reads.
        rr::LogCapture log;
        DataGame& data = Launch();
        EXPECT_EQ(c.get(data), c.reads) << c.key << " " << c.stored;
        EXPECT_EQ(c.get(data), c.reads) << c.key << " " << c.stored;
        // The mended value must also be in the store, or the next start would warn again.
        EXPECT_EQ(prefs.GetInt(c.key), c.reads) << c.key << " " << c.stored;
        EXPECT_EQ(log.Lines().size(), 1u) << c.key << " " << c.stored;
    }
    EXPECT_EQ(DataGame::CURRENT_LEVEL, 0) << "the mirror holds the mended level";
}

TEST_F(DataGameTest, SkinsTheCatalogueHoldsAreKept) {
    DataGame& data = Launch();
    // The highest valid ids, one below the 14 and 8 that the previous test sees replaced.
    data.SetCurrentCar(13);
    data.SetCurrentEnvi(7);
    EXPECT_EQ(data.GetCurrentCar(), 13);
    EXPECT_EQ(data.GetCurrentEnvi(), 7);
}

} // namespace
