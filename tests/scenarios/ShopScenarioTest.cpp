// The skin shop as a player meets it, through the automation protocol: the
// coin purchase pressed on the dialog, the ad unlock and its daily limit,
// taps on locked and owned slots, and a save that names a skin the game has
// not got.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// Every ad load fills, play runs, the calendar is closed, the ads have had
// time to load and the shop is open from the HUD: 7 answers.
const std::string kShopOpen = "ads fill on\n"
                              "network on\n"
                              "loading-skip\n"
                              "login close\n"
                              "advance 2\n"
                              "click Canvas/groupBtn/btnShop\n"
                              "advance 0.1\n";
// Has to match the number of command lines in kShopOpen: the tests find their own answers by
// adding this to the commands they send before it.
constexpr std::size_t kShopOpenAnswers = 7;

// Ends in a slash, so a button or slot name can be added directly to make a full path.
const std::string kPanel = "Canvas/dialogShop/Panel/";

// The slots of a `shop` answer that show a check mark.
std::vector<int> Ticked(const nlohmann::json& shop) {
    // A list and not a single id, so that comparing it with one id also proves that no second slot
    // is ticked.
    std::vector<int> ids;
    for (const nlohmann::json& slot : shop["slots"]) {
        if (slot["tick"].get<bool>()) {
            ids.push_back(slot["id"].get<int>());
        }
    }
    return ids;
}

// The price is taken at the press and the car given at the end of the shuffle: of 250 coins 150
// are left at once, while the unlock still runs 2.5 s later and is over at 2.7 s.
TEST(ShopScenarioTest, ACoinPurchasePressedOnTheDialogPaysShufflesAndPutsTheCarOn) {
    const auto dir = TempDir("shop-buy");
    const GameRun run = RunGame(dir, "prefs-set COIN int 250\n" + kShopOpen + "shop\nclick " + kPanel +
                                         "btnBuy\n"
                                         "shop\n"
                                         "advance 2.5\n"
                                         "shop\n"
                                         "advance 0.2\n"
                                         "shop\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    // One answer for prefs-set and seven for opening the shop, so the test's own commands start at
    // index 8.
    const std::size_t at = 1 + kShopOpenAnswers;
    ASSERT_EQ(run.answers.size(), at + 8);
    const nlohmann::json& before = run.answers[at];
    EXPECT_EQ(before["tab"], "car");
    EXPECT_EQ(before["priceText"], "100");
    EXPECT_TRUE(before["buy"].get<bool>());
    EXPECT_EQ(Ticked(before), std::vector<int>{0});

    const nlohmann::json& shuffling = run.answers[at + 2];
    EXPECT_EQ(shuffling["coins"], 150);
    EXPECT_TRUE(shuffling["unlocking"].get<bool>());
    EXPECT_TRUE(shuffling["hideBanner"].get<bool>());
    EXPECT_TRUE(run.answers[at + 4]["unlocking"].get<bool>()) << "still shuffling at 2.5 s";

    const nlohmann::json& after = run.answers[at + 6];
    EXPECT_FALSE(after["unlocking"].get<bool>());
    EXPECT_EQ(after["steps"], 13);
    EXPECT_EQ(after["priceText"], "400");
    EXPECT_FALSE(after["buy"].get<bool>()) << "150 coins are short of 400";
    const int car = after["inUse"]["car"].get<int>();
    // The test does not fix which car the shuffle lands on, so it asks for one other than the
    // starting car and then for the tick on that same one.
    EXPECT_NE(car, 0);
    EXPECT_EQ(Ticked(after), std::vector<int>{car});
    // Read through state and not through the shop, so the game's balance and the dialog's have to
    // agree.
    EXPECT_EQ(run.answers[at + 7]["coins"], 150);
    std::filesystem::remove_all(dir);
}

// The shop is first turned to the men's tab, and its click takes one more answer, hence the + 1 in
// at. Each ad then takes three answers: outcome, press and advance.
TEST(ShopScenarioTest, ThreeWatchedAdsUnlockThreeSkinsAndTheFourthPressIsTakenByTheLimit) {
    const auto dir = TempDir("shop-ads");
    std::string script = kShopOpen + "click " + kPanel + "btnMan\n";
    for (int ad = 0; ad < 3; ++ad) {
        script += "ads next finished\nshop ads\nadvance 8\n";
    }
    script += "shop\nshop ads\n"
              "prefs-set ADS_SHOP int 0\n"
              "shop close\n"
              "shop open\n";
    const GameRun run = RunGame(dir, script);
    ASSERT_EQ(run.exitCode, 0);
    const std::size_t at = kShopOpenAnswers + 1;
    ASSERT_EQ(run.answers.size(), at + 9 + 5);
    for (int ad = 0; ad < 3; ++ad) {
        // For ad 0, 1 and 2 this reads at + 1, at + 4 and at + 7, the answers to the presses; the
        // outcome is sent just before.
        EXPECT_TRUE(run.answers[at + 3 * ad + 1]["taken"].get<bool>()) << "ad " << ad;
    }
    const nlohmann::json& limited = run.answers[at + 9];
    EXPECT_EQ(limited["adsShop"], 3);
    EXPECT_TRUE(limited["cannotAds"].get<bool>());
    // 9 - 1 - 3 = 5, so each of the three ads has to unlock a man not owned before.
    EXPECT_EQ(limited["itemLeft"], 5) << "nine men, one owned from the start, three unlocked";
    EXPECT_EQ(limited["priceText"], "150") << "ads raise no price";
    // The refused press leaves the count at 3; the daily reset is then played by writing ADS_SHOP
    // back to 0. Closing and opening the shop matters, as the new count is looked for at the
    // opening.
    EXPECT_FALSE(run.answers[at + 10]["taken"].get<bool>());
    EXPECT_EQ(run.answers[at + 10]["adsShop"], 3);
    const nlohmann::json& reset = run.answers[at + 13];
    EXPECT_FALSE(reset["cannotAds"].get<bool>()) << "the daily reset lifts the limit at the next opening";
    EXPECT_EQ(reset["tab"], "man") << "the dialog keeps its last tab";
    std::filesystem::remove_all(dir);
}

// The count and the car in use come from the shop answer and the dialogs from state, so both are
// asked for after the ad has failed.
TEST(ShopScenarioTest, AFailedAdSaysSoAndCountsNothing) {
    const auto dir = TempDir("shop-ad-failed");
    const GameRun run = RunGame(dir, kShopOpen + "ads next failed\nshop ads\nadvance 2\nshop\nstate\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), kShopOpenAnswers + 5);
    EXPECT_EQ(run.answers[kShopOpenAnswers + 3]["adsShop"], 0);
    EXPECT_EQ(run.answers[kShopOpenAnswers + 3]["inUse"]["car"], 0);
    const nlohmann::json& dialogs = run.answers[kShopOpenAnswers + 4]["dialogs"];
    EXPECT_TRUE(Has(dialogs, "dialogLoadAdsFails"));
    EXPECT_FALSE(Has(dialogs, "dialogLoadingAds"));
    std::filesystem::remove_all(dir);
}

// Car 3 is owned through the save, car 0 is in use and car 5 is locked. The clock moves before the
// first tap, so the spacing cannot be the reason why the first two show no ad. The ads are read
// after those two taps and again after the tap on car 3, which tells the taps apart.
TEST(ShopScenarioTest, ALockedSlotTakesNoTapAndAnOwnedOneIsPutOnWithAnInterstitial) {
    const auto dir = TempDir("shop-taps");
    // A level won, so the shop's interstitial opportunities may show one;
    // the clock moved past the spacing between full-screen ads.
    const GameRun run = RunGame(dir, "prefs-set LEVEL int 1\nprefs-set CAR_3 int 1\n" + kShopOpen +
                                         "clock-advance 600\n"
                                         "click " +
                                         kPanel +
                                         "itemList/Item5\n"
                                         "click " +
                                         kPanel +
                                         "itemList/Item0\n"
                                         "ads\n"
                                         "click " +
                                         kPanel +
                                         "itemList/Item3\n"
                                         "ads\n"
                                         "shop\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::size_t at = 2 + kShopOpenAnswers;
    ASSERT_EQ(run.answers.size(), at + 7);
    EXPECT_TRUE(run.answers[at + 3]["showing"].is_null()) << "the locked and the in-use taps ask for nothing";
    EXPECT_EQ(run.answers[at + 5]["showing"], "INTER");
    const nlohmann::json& shop = run.answers[at + 6];
    EXPECT_EQ(shop["inUse"]["car"], 3);
    EXPECT_EQ(Ticked(shop), std::vector<int>{3});
    EXPECT_TRUE(shop["slots"][5]["locked"].get<bool>());
    std::filesystem::remove_all(dir);
}

// The 900 coins rule out an empty purse as the reason for the refusal, and 3 s is longer than the
// 2.7 s by which a car purchase is over, so a purchase that went through would show in the coins
// or in the skin.
TEST(ShopScenarioTest, TheEnviTabsCoinPurchaseIsCoveredByItsNotAvailableState) {
    const auto dir = TempDir("shop-envi");
    const GameRun run = RunGame(dir, "prefs-set COIN int 900\n" + kShopOpen + "click " + kPanel +
                                         "btnEnvi\nclick " + kPanel + "btnBuy\nadvance 3\nshop\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), kShopOpenAnswers + 5);
    const nlohmann::json& shop = run.answers.back();
    EXPECT_EQ(shop["tab"], "envi");
    EXPECT_TRUE(shop["cannotBuy"].get<bool>());
    EXPECT_EQ(shop["coins"], 900);
    EXPECT_EQ(shop["inUse"]["envi"], 0);
    std::filesystem::remove_all(dir);
}

// The bad ids are saved first and the scene loaded again, so that they are read as a saved game
// would be. Man 9 is the first id past the nine men, 0 to 8, while car 99 lies far outside.
TEST(ShopScenarioTest, ASavedSkinTheGameHasNotGotIsReadAsSkinZero) {
    const auto dir = TempDir("shop-saved-id");
    const GameRun run = RunGame(dir, "prefs-set CAR int 99\nprefs-set MAN int 9\nscene-reload\n" + kShopOpen +
                                         "shop\nshop open man\nprefs-get CAR\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 3 + kShopOpenAnswers + 3);
    // The first list is the car tab the shop opens on, the second the men's tab asked for by name.
    EXPECT_EQ(Ticked(run.answers[3 + kShopOpenAnswers]), std::vector<int>{0});
    EXPECT_EQ(Ticked(run.answers[4 + kShopOpenAnswers]), std::vector<int>{0});
    // Reads the stored value itself, since a tick on skin 0 could also come from a correction made
    // only in memory.
    EXPECT_EQ(run.answers.back()["value"], 0) << "mended in the save";
    std::filesystem::remove_all(dir);
}

} // namespace
