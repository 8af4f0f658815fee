/*
 * Exercises the shop over a running level: opening tabs, putting skins on, buying by coins or by
 * ad, prices, the shuffle, and mending bad saved values. A test starts with StartShop, then
 * usually writes coins or ownership straight into the store and reopens the tab or calls
 * CheckButton so that the shop picks them up. An unlock pays or counts at once and then runs a
 * shuffle in game time, so tests advance the clock before judging the final skin. Results are read
 * from three places that must agree: the saved keys, the slots and buttons, and the models in the
 * level.
 */
#include "game/meta/ShopManager.h"

#include "engine/timing/Time.h"
#include "game/meta/ItemShop.h"
#include "tests/game/meta/ShopFixture.h"

namespace {

using ShopType = ShopManager::ShopType;

// One tab: how it opens, how many skins it has, its saved keys and whether
// coins may buy on it.
struct TabCase {
    const char* name;
    // Kept as a member pointer so that one test body can open whichever tab the case names,
    // through OpenTab.
    void (ShopManager::*open)();
    ShopType type;
    int count;
    // The slot id is appended to this prefix to form the key, and the value 1 under it means
    // owned.
    std::string_view ownedPrefix;
    std::string_view inUseKey;
    bool coinsBuy;
};

// The counts are literals, so a tab that gains or loses skins needs its row changed too. The tab
// tests use ids 3 and 5, which must stay below the smallest count here, 8.
const TabCase kTabs[] = {
    {"car", &ShopManager::OpenShopCar, ShopType::Car, 14, SavedKeys::CAR_OWNED_PREFIX, SavedKeys::CAR, true},
    {"man", &ShopManager::OpenShopMan, ShopType::Man, 9, SavedKeys::MAN_OWNED_PREFIX, SavedKeys::MAN, true},
    {"envi", &ShopManager::OpenShopEnvi, ShopType::Envi, 8, SavedKeys::ENVI_OWNED_PREFIX, SavedKeys::ENVI,
     false},
    {"trail", &ShopManager::OpenShopTrail, ShopType::Trail, 14, SavedKeys::TRAIL_OWNED_PREFIX,
     SavedKeys::TRAIL, false},
};

// googletest appends this to the test's name, so the names must be unique within the table and
// hold only letters, digits or underscores.
std::string TabName(const ::testing::TestParamInfo<TabCase>& info) {
    return info.param.name;
}

class ShopTabTest : public ShopTest, public ::testing::WithParamInterface<TabCase> {};

// Ownership and the skin in use are saved before the tab opens, so the slots have to be filled
// from the store. Skin 0 is never marked owned here, yet it must show unlocked: with 14 cars, 0
// and 5 are owned and 12 are left.
TEST_P(ShopTabTest, OpensOnItsSkinsWithLocksOnTheUnownedAndTheCheckOnTheOneInUse) {
    StartShop();
    const TabCase& tab = GetParam();
    Own(tab.ownedPrefix, 5);
    SetInt(tab.inUseKey, 5);
    OpenTab(tab.open);

    EXPECT_EQ(shop->_shopType, tab.type);
    EXPECT_EQ(ShownSlots(), tab.count);
    EXPECT_EQ(shop->itemLeft, tab.count - 2) << "skin 0 and skin 5 are owned";
    for (int id = 0; id < tab.count; ++id) {
        EXPECT_EQ(shop->GetItem(id)->IsLocked(), id != 0 && id != 5) << "slot " << id;
        // The slots serve whichever tab is open, so their kind must follow it. The two sides are
        // compared as ints.
        EXPECT_EQ(static_cast<int>(shop->GetItem(id)->_itemType), static_cast<int>(tab.type));
    }
    EXPECT_EQ(Ticked(), std::vector<int>{5});
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(shop->btnCannotBuy->GetGameObject().ActiveSelf(), !tab.coinsBuy);
    // These labels must match the names in kTabs, because the loop finds the tab that should be
    // highlighted by comparing the text.
    const std::pair<const char*, const rr::Ref<rr::Button>*> tabs[] = {
        {"car", &shop->btnCar}, {"man", &shop->btnMan}, {"envi", &shop->btnEnvi}, {"trail", &shop->btnTrail}};
    for (const auto& [name, button] : tabs) {
        EXPECT_EQ((*button)->GetTransform().Find("Choose")->GetGameObject().ActiveSelf(),
                  std::string_view(name) == tab.name)
            << name;
    }
}

TEST_P(ShopTabTest, TappingAnOwnedSkinPutsItOnAndTheLevelWearsIt) {
    StartShop();
    const TabCase& tab = GetParam();
    Own(tab.ownedPrefix, 3);
    OpenTab(tab.open);
    shop->GetItem(3)->btnChoose->onClick.Invoke();

    // The key and the check are tested before a frame runs, the models after one.
    EXPECT_EQ(Int(tab.inUseKey), 3);
    EXPECT_EQ(Ticked(), std::vector<int>{3});
    EXPECT_TRUE(Chosen().empty());
    loop->RunFrames(1);
    // StartShop builds a level with two controlled cars and two walkers, hence two equal entries
    // for those kinds, while the lot has a single decoration.
    switch (tab.type) {
    case ShopType::Car:
        EXPECT_EQ(CarSkins("Body"), (std::vector<int>{3, 3}));
        break;
    case ShopType::Man:
        EXPECT_EQ(ManSkins(), (std::vector<int>{3, 3}));
        break;
    case ShopType::Envi:
        EXPECT_EQ(EnviSkin(), 3);
        break;
    case ShopType::Trail:
        EXPECT_EQ(CarSkins("Trail"), (std::vector<int>{3, 3}));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Tabs, ShopTabTest, ::testing::ValuesIn(kTabs), TabName);

// No skin key is written, so this pins the defaults: a fresh save dresses the level in skin 0 of
// each kind.
TEST_F(ShopTest, TheRunningLevelStartsInTheSkinsInUse) {
    StartShop();
    EXPECT_EQ(CarSkins("Body"), (std::vector<int>{0, 0}));
    EXPECT_EQ(CarSkins("Trail"), (std::vector<int>{0, 0}));
    EXPECT_EQ(ManSkins(), (std::vector<int>{0, 0}));
    EXPECT_EQ(EnviSkin(), 0);
}

TEST_F(ShopTest, TappingTheSkinInUseChangesNothing) {
    StartShop();
    Own(SavedKeys::CAR_OWNED_PREFIX, 4);
    SetInt(SavedKeys::CAR, 4);
    shop->OpenShopCar();
    // The key was set to 4 directly, so the cars still wear skin 0. If SetItem dressed the level
    // again for the skin already in use, they would turn to 4 and the last check would fail.
    shop->GetItem(4)->SetItem();
    EXPECT_EQ(Ticked(), std::vector<int>{4});
    EXPECT_EQ(CarSkins("Body"), (std::vector<int>{0, 0})) << "not re-dressed";
}

TEST_F(ShopTest, ChoosingAnItemHighlightsOnlyThatSlotAndClearsTheCheck) {
    StartShop();
    shop->ItemChoose(7);
    EXPECT_EQ(Chosen(), std::vector<int>{7});
    EXPECT_TRUE(Ticked().empty());
    shop->ItemChoose(ShopManager::MAX_ITEM);
    EXPECT_TRUE(Chosen().empty()) << "an id without a slot highlights none";
}

// The coin price of one kind: its first value and what each purchase adds.
struct PriceCase {
    const char* name;
    void (ShopManager::*open)();
    std::string_view priceKey;
    std::string_view ownedPrefix;
    // What three purchases in a row cost. The gap between the last two also gives the raise
    // expected after the third.
    int prices[3];
};

class ShopPriceTest : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

// UnlockRandom is called directly, not through the button, so the price rule is also checked on
// the decoration and trail tabs, where btnCannotBuy is shown. The 10000 coins cover the dearest
// row, 500 + 700 + 900 = 2100.
TEST_P(ShopPriceTest, EachCoinPurchaseCostsThePriceShownAndRaisesItForTheNext) {
    StartShop();
    const PriceCase& kind = GetParam();
    data->SetCurrentCoin(10000);
    OpenTab(kind.open);
    int coins = 10000;
    for (const int price : kind.prices) {
        EXPECT_EQ(shop->txtCoin->text, std::to_string(price));
        shop->UnlockRandom();
        coins -= price;
        EXPECT_EQ(Int(SavedKeys::COIN), coins) << "paid at once, at the price shown";
        // Longer than the 2.6 second shuffle, so the purchase has settled before the next one
        // begins.
        Advance(3.0);
        EXPECT_FALSE(shop->IsUnlocking());
    }
    // Cars end at 700 + (700 - 400) = 1000, pedestrians at 450 + 150 = 600.
    EXPECT_EQ(Int(kind.priceKey), kind.prices[2] + (kind.prices[2] - kind.prices[1]));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShopPriceTest,
                         ::testing::Values(PriceCase{"car",
                                                     &ShopManager::OpenShopCar,
                                                     SavedKeys::CAR_PRICE,
                                                     SavedKeys::CAR_OWNED_PREFIX,
                                                     {100, 400, 700}},
                                           PriceCase{"man",
                                                     &ShopManager::OpenShopMan,
                                                     SavedKeys::MAN_PRICE,
                                                     SavedKeys::MAN_OWNED_PREFIX,
                                                     {150, 300, 450}},
                                           PriceCase{"envi",
                                                     &ShopManager::OpenShopEnvi,
                                                     SavedKeys::ENVI_PRICE,
                                                     SavedKeys::ENVI_OWNED_PREFIX,
                                                     {500, 700, 900}},
                                           PriceCase{"trail",
                                                     &ShopManager::OpenShopTrail,
                                                     SavedKeys::TRAIL_PRICE,
                                                     SavedKeys::TRAIL_OWNED_PREFIX,
                                                     {400, 650, 900}}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) {
                             // As with the tabs, the case's name becomes the suffix of the test's
                             // name.
                             return std::string(info.param.name);
                         });

TEST_F(ShopTest, AFirstCarBoughtWith250CoinsLeaves150AndTheNextCosts400) {
    StartShop();
    data->SetCurrentCoin(250);
    // The balance was changed without going through the shop, so the buttons are refreshed before
    // the press.
    shop->CheckButton();
    ASSERT_TRUE(shop->btnBuy->interactable);
    shop->btnBuy->onClick.Invoke();
    EXPECT_EQ(Int(SavedKeys::COIN), 150);
    EXPECT_EQ(screens->txtCoin->text, "150") << "the HUD shows the balance at once";
    EXPECT_TRUE(shop->hideBanner->ActiveSelf());
    Advance(3.0);

    const int car = Int(SavedKeys::CAR);
    // Skin 0 counts as owned and is not among the candidates, so a finished unlock always leaves
    // another id in use.
    EXPECT_NE(car, 0);
    EXPECT_TRUE(Owned(SavedKeys::CAR_OWNED_PREFIX, car));
    EXPECT_EQ(Ticked(), std::vector<int>{car});
    EXPECT_FALSE(shop->GetItem(car)->IsLocked());
    EXPECT_EQ(Int(SavedKeys::CAR_PRICE), 400);
    EXPECT_EQ(shop->txtCoin->text, "400");
    EXPECT_FALSE(shop->btnBuy->interactable) << "150 coins do not reach 400";
    EXPECT_FALSE(shop->hideBanner->ActiveSelf());
    EXPECT_EQ(CarSkins("Body"), (std::vector<int>{car, car}));
}

// 99 is one coin short of the first car's price of 100. The button is off, so UnlockRandom is
// called directly to reach its own check of the balance.
TEST_F(ShopTest, APressWithTooFewCoinsOnlyCountsDownWhatIsLeft) {
    StartShop();
    data->SetCurrentCoin(99);
    shop->CheckButton();
    EXPECT_FALSE(shop->btnBuy->interactable);
    const int left = shop->itemLeft;
    shop->UnlockRandom();
    EXPECT_EQ(shop->itemLeft, left - 1);
    EXPECT_FALSE(shop->IsUnlocking());
    EXPECT_EQ(Int(SavedKeys::COIN), 99);
    EXPECT_EQ(Int(SavedKeys::CAR_PRICE), 100);
}

class ShuffleSeedTest : public ShopTest, public ::testing::WithParamInterface<std::uint32_t> {};

// With 0, 2, 5 and 11 owned, ten of the fourteen cars are candidates and the lowest is 1. Thirteen
// moves in 2.6 seconds average 0.2 seconds a move.
TEST_P(ShuffleSeedTest, MovesThirteenTimesInTwoPointSixSecondsAcrossTheUnownedAndLandsOnTheLast) {
    StartShop();
    for (const int owned : {2, 5, 11}) {
        Own(SavedKeys::CAR_OWNED_PREFIX, owned);
    }
    data->SetCurrentCoin(1000);
    shop->OpenShopCar();
    // StartShop seeds the generator with a fixed value, so the case's seed has to be set after it,
    // right before the draw.
    rr::Random::InitState(GetParam());
    const double started = rr::Time::Now();
    shop->UnlockRandom();
    const std::vector<int> moves = WatchShuffle();
    const double took = rr::Time::Now() - started;

    EXPECT_EQ(shop->ShuffleSteps(), 13);
    // WatchShuffle records a slot only when it differs from the one before, so a move that stayed
    // in place would make this list shorter than ShuffleSteps.
    ASSERT_EQ(moves.size(), 13u) << "consecutive moves never land on the same slot";
    // The loop advances by whole frames, so the end is noticed only at a frame's edge; 1.5 / 60
    // allows 0.025 seconds for that.
    EXPECT_NEAR(took, 2.6, 1.5 / 60.0);
    EXPECT_NE(moves.front(), 1) << "the first move never stays on the first candidate";
    for (const int slot : moves) {
        EXPECT_FALSE(slot == 0 || slot == 2 || slot == 5 || slot == 11) << "slot " << slot << " is owned";
    }
    EXPECT_EQ(Int(SavedKeys::CAR), moves.back());
    EXPECT_EQ(Ticked(), std::vector<int>{moves.back()});
    EXPECT_TRUE(Chosen().empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShuffleSeedTest, ::testing::Values(1u, 2u, 3u, 42u, 2024u));

// Nothing is advanced after the unlock, so the skin must be owned, saved and ticked within the
// call itself. The purchase leaves 900 of 1000 coins, more than the next price of 400, so the
// buttons rest for want of skins, not of coins.
TEST_F(ShopTest, TheLastUnownedSkinIsTakenAtOnceAndThenNothingIsOnSale) {
    StartShop();
    for (int id = 0; id < ShopManager::MAX_CAR; ++id) {
        if (id != 9) {
            Own(SavedKeys::CAR_OWNED_PREFIX, id);
        }
    }
    data->SetCurrentCoin(1000);
    shop->OpenShopCar();
    EXPECT_EQ(shop->itemLeft, 1);
    shop->UnlockRandom();
    EXPECT_EQ(shop->ShuffleSteps(), 0);
    EXPECT_FALSE(shop->IsUnlocking()) << "no shuffle for a single candidate";
    EXPECT_EQ(Int(SavedKeys::CAR), 9);
    EXPECT_TRUE(Owned(SavedKeys::CAR_OWNED_PREFIX, 9));
    EXPECT_EQ(Ticked(), std::vector<int>{9});
    EXPECT_FALSE(shop->btnBuy->interactable);
    EXPECT_FALSE(shop->btnAds->interactable);

    // Going to another tab and back shows that the sold-out state is worked out per tab and not
    // carried over.
    shop->OpenShopMan();
    EXPECT_TRUE(shop->btnAds->interactable) << "the other tabs still sell";
    shop->OpenShopCar();
    EXPECT_FALSE(shop->btnBuy->interactable);
    EXPECT_FALSE(shop->btnAds->interactable);
}

TEST_F(ShopTest, ThreeAdUnlocksADayThenTheNotAvailableStateUntilTheReset) {
    StartShop();
    data->SetCurrentCoin(500);
    shop->OpenShopMan();
    for (int unlock = 1; unlock <= 3; ++unlock) {
        EXPECT_FALSE(shop->btnCannotAds->GetGameObject().ActiveSelf()) << "before unlock " << unlock;
        // Hands the shop the ad's answer directly, so no ad has to play. The count must rise at
        // once, before the shuffle ends.
        shop->OnAdsUnlock(ShowResult::Finished);
        EXPECT_EQ(Int(SavedKeys::ADS_SHOP), unlock);
        Advance(3.0);
    }
    EXPECT_TRUE(shop->btnCannotAds->GetGameObject().ActiveSelf());
    EXPECT_EQ(Int(SavedKeys::COIN), 500) << "an ad unlock costs no coins";
    EXPECT_EQ(Int(SavedKeys::MAN_PRICE), 150) << "nor raises the price";
    int owned = 0;
    for (int id = 0; id < ShopManager::MAX_MAN; ++id) {
        owned += Owned(SavedKeys::MAN_OWNED_PREFIX, id) ? 1 : 0;
    }
    // Skin 0 and the three unlocked by ads; a repeated draw would leave fewer.
    EXPECT_EQ(owned, 4);

    // Only the saved count is cleared, so the button can come back only if opening the shop reads
    // it again.
    SetInt(SavedKeys::ADS_SHOP, 0); // the daily reset
    screens->OpenShop();
    EXPECT_FALSE(shop->btnCannotAds->GetGameObject().ActiveSelf());
}

// What the rewarded ad's answer does to the shop.
struct AdCase {
    const char* name;
    ShowResult result;
    // The saved count of ad unlocks expected afterwards; 1 also means that a new car is in use.
    int adsShop;
    bool failureShown;
};

class ShopAdTest : public ShopTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ShopAdTest, OnlyAWatchedAdUnlocksAndAFailedOneSaysSo) {
    StartShop();
    shop->AdsUnlockRandom();
    EXPECT_TRUE(Shown(screens->dialogLoadingAds) || Shown(screens->dialogLoadAdsFails))
        << "the overlay covers the wait (or the failure, when no ad was ready)";
    // Closes the failure notice that the request itself may have raised, so the check below sees
    // only what the given answer shows.
    screens->OpenNoInternet(false);
    shop->OnAdsUnlock(GetParam().result);
    Advance(3.0);
    EXPECT_FALSE(Shown(screens->dialogLoadingAds));
    EXPECT_EQ(Shown(screens->dialogLoadAdsFails), GetParam().failureShown);
    EXPECT_EQ(Int(SavedKeys::ADS_SHOP), GetParam().adsShop);
    EXPECT_EQ(Int(SavedKeys::CAR) != 0, GetParam().adsShop == 1);
}

INSTANTIATE_TEST_SUITE_P(Results, ShopAdTest,
                         ::testing::Values(AdCase{"finished", ShowResult::Finished, 1, false},
                                           AdCase{"failed", ShowResult::Failed, 0, true},
                                           AdCase{"skipped", ShowResult::Skipped, 0, false}),
                         [](const ::testing::TestParamInfo<AdCase>& info) {
                             return std::string(info.param.name);
                         });

// AdsUnlock is called past the resting button, so the call itself must notice that all eight
// decorations are owned and leave the day's count alone.
TEST_F(ShopTest, AnAdUnlockWithNothingLeftCountsNothing) {
    StartShop();
    for (int id = 0; id < ShopManager::MAX_ENVI; ++id) {
        Own(SavedKeys::ENVI_OWNED_PREFIX, id);
    }
    shop->OpenShopEnvi();
    EXPECT_FALSE(shop->btnAds->interactable);
    shop->AdsUnlock();
    EXPECT_EQ(Int(SavedKeys::ADS_SHOP), 0);
}

// Car ids run from 0 to 13, so 99 is past the end and -4 is before the start. Each key is checked
// after its own tab has opened.
TEST_F(ShopTest, ASavedSkinIdOutOfRangeOpensOnSkinZero) {
    StartShop();
    SetInt(SavedKeys::CAR, 99);
    SetInt(SavedKeys::TRAIL, -4);
    shop->OpenShopCar();
    EXPECT_EQ(Ticked(), std::vector<int>{0});
    EXPECT_EQ(Int(SavedKeys::CAR), 0) << "mended in the store";
    shop->OpenShopTrail();
    EXPECT_EQ(Ticked(), std::vector<int>{0});
    EXPECT_EQ(Int(SavedKeys::TRAIL), 0);
}

// The coins arrive while the dialog is closed, so only the refresh on opening can enable the
// button. 5000 covers the first trail price of 400, and btnCannotBuy must still show.
TEST_F(ShopTest, TheDialogOpensOnTheLastTabWithItsButtonsRefreshed) {
    StartShop();
    shop->OpenShopTrail();
    screens->CloseShop();
    data->SetCurrentCoin(5000);
    screens->OpenShop();
    EXPECT_EQ(shop->_shopType, ShopType::Trail);
    EXPECT_TRUE(shop->btnBuy->interactable) << "the refresh saw the new balance";
    EXPECT_TRUE(shop->btnCannotBuy->GetGameObject().ActiveSelf()) << "but coins do not buy trails";
}

TEST_F(ShopTest, TheGiftPaysAHundredCoinsAndRestsTheAdButtonMeanwhile) {
    StartShop();
    shop->AddCoin();
    EXPECT_FALSE(shop->btnAds->interactable);
    // The extra 0.1 seconds carries the clock past the gift's end, when the ad button must be
    // back.
    Advance(ShopManager::kGiftSeconds + 0.1);
    EXPECT_TRUE(shop->btnAds->interactable);
    EXPECT_EQ(Int(SavedKeys::COIN), ShopManager::kGiftCoins);
    EXPECT_TRUE(shop->btnBuy->interactable) << "100 coins buy the first car";
}

// Used as saved, a price of -50 would lift the balance from 300 to 350. Read as 100 it leaves 200,
// and the next price is 100 + 300 = 400.
TEST_F(ShopTest, ADamagedSavedPriceReadsAsTheFirstPriceAndNeverPaysThePlayer) {
    StartShop();
    SetInt(SavedKeys::CAR_PRICE, -50);
    data->SetCurrentCoin(300);
    shop->OpenShopCar();
    EXPECT_EQ(shop->price, 100);
    shop->UnlockRandom();
    EXPECT_EQ(Int(SavedKeys::COIN), 200);
    EXPECT_EQ(Int(SavedKeys::CAR_PRICE), 400);
}

// What the chest and the race prize do with a won skin while the shop is
// closed: its tab, the highlight, then SetItem on its slot.
TEST_F(ShopTest, APrizePutsASkinOnWhileTheDialogIsClosed) {
    StartShop();
    ASSERT_FALSE(Shown(screens->dialogShop));
    Own(SavedKeys::TRAIL_OWNED_PREFIX, 7);
    // The tab must be opened first, because slot 7 stands for skin 7 of whichever kind is open.
    // This switches the tab without showing the dialog.
    shop->OpenShopTrail();
    shop->ItemChoose(7);
    // ItemChoose cleared the check and highlighted the slot; SetItem then saves the skin, ticks it
    // and dresses the cars.
    shop->GetItem(7)->SetItem();
    loop->RunFrames(1);
    EXPECT_EQ(Int(SavedKeys::TRAIL), 7);
    EXPECT_EQ(Ticked(), std::vector<int>{7});
    EXPECT_EQ(CarSkins("Trail"), (std::vector<int>{7, 7}));
    EXPECT_FALSE(Shown(screens->dialogShop));
    EXPECT_TRUE(manager->isPlay) << "play goes on";
}

} // namespace
