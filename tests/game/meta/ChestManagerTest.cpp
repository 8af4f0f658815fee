/*
 * Drives the lucky chest through whole rolls in a running level: a ticket or a watched ad starts
 * the opening, the prize card follows, and the claim pays coins or puts on a skin. The fixture
 * replaces the random prize draw with a fixed rate, so each test decides whether a roll gives a
 * skin or coins. Time moves only when a test advances it, which lets the checks stop just before
 * and just after the end of an opening or a coin flight. Results are read from the saved keys, the
 * shop and the level as well as from the chest.
 */
#include "game/meta/ChestManager.h"

#include "game/content/CoinPicture.h"
#include "game/meta/SkinPrize.h"
#include "tests/game/meta/ShopFixture.h"

#include <set>

namespace {

using SkinType = PrizeItemType::SkinType;

// The chest open over a running level with its shop, and the prize draw
// pinned to rate.
class ChestTest : public ShopTest {
protected:
    // Call this before any helper that uses chest, which is null until then. The tickets are set
    // before the chest opens because the roll button is checked against the balance straight after
    // opening. The default rate of 1 gives coins.
    void OpenChest(int tickets, float rate = 1.0f) {
        StartShop();
        data->SetCurrentTicket(tickets);
        screens->OpenLuckyChest();
        loop->RunFrames(1);
        chest = ChestManager::instance;
        // A failed ASSERT leaves this helper at once, so Pin does not run on a null chest.
        ASSERT_NE(chest, nullptr);
        Pin(rate);
    }
    void Pin(float rate) {
        // The rate is captured by value because the chest calls the function long after Pin has
        // returned.
        chest->drawRate = [rate] {
            return rate;
        };
    }
    // Through the opening to the prize card.
    void Open() { Advance(AnimChest::kOpenSeconds + 0.05); }
    // Waits slightly longer than the coin flight, so the coins are paid and the chest is free for
    // another roll on return.
    void Claim() {
        chest->btnClaim->onClick.Invoke();
        Advance(ChestManager::kCoinFlySeconds + 0.05);
    }
    void OwnEverything() {
        // Cars and trails share one loop, so this relies on MAX_CAR being the number of trails
        // too.
        for (int id = 0; id < ShopManager::MAX_CAR; ++id) {
            Own(SavedKeys::CAR_OWNED_PREFIX, id);
            Own(SavedKeys::TRAIL_OWNED_PREFIX, id);
        }
        for (int id = 0; id < ShopManager::MAX_MAN; ++id) {
            Own(SavedKeys::MAN_OWNED_PREFIX, id);
        }
        for (int id = 0; id < ShopManager::MAX_ENVI; ++id) {
            Own(SavedKeys::ENVI_OWNED_PREFIX, id);
        }
    }
    bool CardShown() const { return Shown(chest->dialogPrize); }
    std::string Tickets() const { return screens->txtTicket ? screens->txtTicket->text : ""; }

    ChestManager* chest = nullptr;
};

// A ticket roll from a balance: what is left, and whether the crate opened.
struct TicketCase {
    const char* name;
    int tickets;
    int left;
    bool opens;
    bool rollAfter; // btnRoll interactive on the card
};

class ChestTicketTest : public ChestTest, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(ChestTicketTest, ARollSpendsOneTicketShowsTheBalanceAtOnceAndOpensTheCrate) {
    const TicketCase& roll = GetParam();
    OpenChest(roll.tickets);
    EXPECT_EQ(chest->btnRoll->interactable, roll.tickets > 0) << "as the chest opens";
    // Calls the method itself, not the button, so the case without tickets reaches the check
    // inside the roll although the button is disabled.
    chest->RollPrize();
    EXPECT_EQ(Int(SavedKeys::TICKET), roll.left);
    if (roll.opens) {
        // Read before any time is advanced: a label that counted down to the new balance would
        // still show another number here.
        EXPECT_EQ(Tickets(), std::to_string(roll.left)) << "the label shows the balance without a roll-up";
    }
    EXPECT_EQ(chest->IsBusy(), roll.opens);
    Open();
    EXPECT_EQ(CardShown(), roll.opens);
    // The button follows the balance left: from 3 tickets 2 remain and it is enabled, from 1 none
    // remain and it stays disabled.
    EXPECT_EQ(chest->btnRoll->interactable, roll.rollAfter) << "after the opening";
}

INSTANTIATE_TEST_SUITE_P(Balances, ChestTicketTest,
                         ::testing::Values(TicketCase{"three", 3, 2, true, true},
                                           TicketCase{"last", 1, 0, true, false},
                                           TicketCase{"none", 0, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The draw in [0, 1] against the skin rate of 0.3, both ends included.
struct RateCase {
    const char* name;
    float rate;
    PrizeType prize;
};

class ChestRateTest : public ChestTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ChestRateTest, ASkinUpToTheRateInclusiveAndCoinsAboveIt) {
    OpenChest(1, GetParam().rate);
    chest->RollPrize();
    Open();
    EXPECT_EQ(chest->prizeType, GetParam().prize);
    // Compares two truths, so the claim text has to appear for a skin and must not appear for
    // coins.
    EXPECT_EQ(chest->txtPrize->text == ChestManager::kClaimText, GetParam().prize == PrizeType::SKINS);
}

// 0.3 has to count as a skin and 0.30001 as coins, which fixes the comparison as less than or
// equal. The names use underscores because googletest accepts only letters, digits and underscores
// in them.
INSTANTIATE_TEST_SUITE_P(Boundaries, ChestRateTest,
                         ::testing::Values(RateCase{"zero", 0.0f, PrizeType::SKINS},
                                           RateCase{"exactly_the_rate", 0.3f, PrizeType::SKINS},
                                           RateCase{"just_above", 0.30001f, PrizeType::COINS},
                                           RateCase{"one", 1.0f, PrizeType::COINS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, CoinPrizesStayWithin300To999AndTheCardReadsTheCoinAndTheAmount) {
    OpenChest(0);
    std::set<int> seen;
    for (int roll = 0; roll < 40; ++roll) {
        // This roll needs no ticket, so 40 of them run on a balance of 0.
        chest->AdsRollPrize();
        Open();
        ASSERT_EQ(chest->prizeType, PrizeType::COINS);
        EXPECT_GE(chest->coinPrize, 300);
        EXPECT_LE(chest->coinPrize, 999);
        EXPECT_EQ(chest->txtPrize->text, "<sprite=0> " + std::to_string(chest->coinPrize));
        EXPECT_EQ(chest->itemPrize->imgPrize->sprite, CoinPicture::Texture()) << "the card shows the coin";
        seen.insert(chest->coinPrize);
        Claim();
    }
    // The range 300 to 999 has 700 amounts, so 40 even draws are expected to repeat about once;
    // asking for more than 30 different ones leaves wide room for chance.
    EXPECT_GT(seen.size(), 30U) << "the amount is drawn, not fixed";
}

TEST_F(ChestTest, WithEverySkinOwnedASkinDrawPaysCoins) {
    // A rate of 0 asks for a skin on each roll, so coins can come only from the empty list of
    // candidates.
    OpenChest(3, 0.0f);
    OwnEverything();
    EXPECT_TRUE(SkinPrize::Unowned().empty());
    for (int roll = 0; roll < 3; ++roll) {
        // Taken before the roll, so the comparison after the claim shows that exactly one prize
        // was added in this round.
        const int coins = data->GetCurrentCoin();
        chest->RollPrize();
        Open();
        EXPECT_EQ(chest->prizeType, PrizeType::COINS);
        Claim();
        EXPECT_EQ(data->GetCurrentCoin(), coins + chest->coinPrize);
    }
}

TEST_F(ChestTest, TheCandidatesAreEveryUnownedSkinCarsMenEnvisTrailsEachInIdOrder) {
    OpenChest(0);
    Own(SavedKeys::MAN_OWNED_PREFIX, 4);
    const std::vector<PrizeItemType> skins = SkinPrize::Unowned();
    // Men count 7 because two of them are owned, ids 0 and 4. ASSERT stops the test here, since
    // the checks below index into the list by these sizes.
    ASSERT_EQ(skins.size(), 13U + 7U + 7U + 13U) << "id 0 of every kind is owned, and man 4";
    const std::pair<SkinType, int> firstOfKind[] = {
        {SkinType::CAR, 1}, {SkinType::MAN, 1}, {SkinType::ENVI, 1}, {SkinType::TRAIL, 1}};
    // Running sums of the sizes above: cars start at 0, men at 13, envis at 13 + 7 = 20 and trails
    // at 20 + 7 = 27.
    const std::size_t starts[] = {0, 13, 20, 27};
    for (std::size_t kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(skins[starts[kind]].GetSkinType(), firstOfKind[kind].first);
        EXPECT_EQ(skins[starts[kind]].GetIndex(), firstOfKind[kind].second);
    }
    for (std::size_t i = 1; i < skins.size(); ++i) {
        // Ids start over at 1 with each kind, so neighbours of different kinds are not compared.
        if (skins[i].GetSkinType() == skins[i - 1].GetSkinType()) {
            EXPECT_GT(skins[i].GetIndex(), skins[i - 1].GetIndex());
        }
        EXPECT_FALSE(skins[i].GetSkinType() == SkinType::MAN && skins[i].GetIndex() == 4);
    }
}

// A skin prize of one kind: the only skin of the game not owned, won and
// claimed.
enum class Wearer { CarBody, CarTrail, Man, Lot };

struct SkinCase {
    const char* name;
    SkinType type;
    // The id is appended to this prefix to form the key that records ownership, while inUseKey
    // holds the id of the skin being worn.
    std::string_view ownedPrefix;
    std::string_view inUseKey;
    ShopManager::ShopType tab;
    int id;
    Wearer wearer; // what in the running level shows the kind
};

class ChestSkinTest : public ChestTest, public ::testing::WithParamInterface<SkinCase> {
protected:
    // The skin the running level wears for the kind (the first car, the first walker).
    int Worn() const {
        // An empty list gives -1, which matches no skin id, so a level without a car or walker
        // fails the comparison instead of reading a missing element.
        const auto first = [](const std::vector<int>& skins) {
            return skins.empty() ? -1 : skins.front();
        };
        switch (GetParam().wearer) {
        case Wearer::CarBody:
            return first(CarSkins("Body"));
        case Wearer::CarTrail:
            return first(CarSkins("Trail"));
        case Wearer::Man:
            return first(ManSkins());
        case Wearer::Lot:
            return EnviSkin();
        }
        return -1;
    }
};

TEST_P(ChestSkinTest, ClaimingTheSkinOwnsItOpensItsShopTabAndTheRunningLevelWearsIt) {
    const SkinCase& skin = GetParam();
    // 0.3 is the highest draw that still gives a skin.
    OpenChest(1, 0.3f);
    OwnEverything();
    // Has to follow OwnEverything, which would mark this skin as owned again. With a single
    // candidate left, the draw can only pick this one.
    SetInt(std::string(skin.ownedPrefix) + std::to_string(skin.id), 0);
    chest->RollPrize();
    Open();
    ASSERT_EQ(chest->prizeType, PrizeType::SKINS);
    EXPECT_EQ(chest->itemPrize->prize.GetSkinType(), skin.type);
    EXPECT_EQ(chest->itemPrize->prize.GetIndex(), skin.id);
    EXPECT_FALSE(Owned(skin.ownedPrefix, skin.id)) << "nothing is paid before the claim";
    // Invokes the button without the wait in Claim, because a skin has to be owned and worn before
    // any time passes.
    chest->btnClaim->onClick.Invoke();
    EXPECT_TRUE(Owned(skin.ownedPrefix, skin.id));
    EXPECT_EQ(Int(skin.inUseKey), skin.id);
    EXPECT_EQ(shop->_shopType, skin.tab) << "the shop's tab opened in the background";
    EXPECT_EQ(Ticked(), std::vector<int>{skin.id});
    EXPECT_FALSE(CardShown()) << "a skin is put on at once";
    EXPECT_TRUE(Shown(chest->animChest->GetGameObject()));
    // The level is checked only after two frames, unlike the saved keys and the shop tab above.
    loop->RunFrames(2);
    EXPECT_EQ(Worn(), skin.id);
}

// No case uses id 0, the skin owned from the start, so a level that kept its default look could
// not pass.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChestSkinTest,
    ::testing::Values(SkinCase{"car", SkinType::CAR, SavedKeys::CAR_OWNED_PREFIX, SavedKeys::CAR,
                               ShopManager::ShopType::Car, 6, Wearer::CarBody},
                      SkinCase{"man", SkinType::MAN, SavedKeys::MAN_OWNED_PREFIX, SavedKeys::MAN,
                               ShopManager::ShopType::Man, 8, Wearer::Man},
                      SkinCase{"envi", SkinType::ENVI, SavedKeys::ENVI_OWNED_PREFIX, SavedKeys::ENVI,
                               ShopManager::ShopType::Envi, 3, Wearer::Lot},
                      SkinCase{"trail", SkinType::TRAIL, SavedKeys::TRAIL_OWNED_PREFIX, SavedKeys::TRAIL,
                               ShopManager::ShopType::Trail, 13, Wearer::CarTrail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, TheOpeningHoldsTheButtonsForTwoAndAHalfSecondsThenShowsTheCard) {
    OpenChest(2);
    chest->RollPrize();
    Advance(AnimChest::kOpenSeconds - 0.1);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(chest->btnRoll->interactable);
    EXPECT_FALSE(chest->btnAds->interactable);
    EXPECT_FALSE(chest->btnClose->interactable) << "closing now would lose the spent ticket";
    // The first roll took the balance from 2 to 1; a second one accepted during the opening would
    // take it to 0.
    chest->RollPrize();
    EXPECT_EQ(Int(SavedKeys::TICKET), 1) << "a press that arrives anyway spends nothing";
    // Together with the wait above this ends 0.05 seconds after the opening does.
    Advance(0.15);
    EXPECT_TRUE(CardShown());
    EXPECT_FALSE(Shown(chest->animChest->GetGameObject())) << "the crate gives way to the card";
    EXPECT_TRUE(chest->btnAds->interactable);
    EXPECT_TRUE(chest->btnClose->interactable);
}

TEST_F(ChestTest, ACoinClaimFliesInForASecondAndAHalfAndPaysOnceHoweverOftenItIsPressed) {
    OpenChest(1);
    chest->RollPrize();
    Open();
    const int prize = chest->coinPrize;
    chest->btnClaim->onClick.Invoke();
    chest->btnClaim->onClick.Invoke();
    Advance(ChestManager::kCoinFlySeconds - 0.1);
    EXPECT_TRUE(CardShown()) << "the card stays while the coins fly";
    // A third attempt, this time past the button, while the coins are still in flight.
    chest->GetPrize();
    Advance(0.2);
    EXPECT_FALSE(CardShown());
    // Equality holds only if the balance began at 0 and one payment arrived; a second would make
    // it twice the prize.
    EXPECT_EQ(data->GetCurrentCoin(), prize);
    EXPECT_TRUE(Shown(chest->animChest->GetGameObject()));
}

TEST_F(ChestTest, EveryRollStartsFromTheCratesRestPose) {
    OpenChest(2);
    const AnimChest& anim = *chest->animChest;
    const rr::Transform& crate = anim.crate->GetTransform();
    const rr::Transform& lid = anim.topCrate->GetTransform();
    // Copies taken before the first roll, whereas crate and lid are references that follow the
    // animation.
    const glm::vec3 restScale = crate.LocalScale();
    const glm::vec3 restPos = crate.LocalPosition();
    const glm::quat restLid = lid.LocalRotation();
    // The second round shows whether the first one left anything behind: a pop added to an
    // unrestored scale would give the rest scale plus twice kPop.
    for (int roll = 0; roll < 2; ++roll) {
        chest->RollPrize();
        Advance(AnimChest::kOpenSeconds - 0.1);
        EXPECT_NEAR(crate.LocalScale().x, restScale.x + AnimChest::kPop, 1e-3) << "the pop";
        EXPECT_NEAR(crate.LocalPosition().y, restPos.y, 1e-3) << "landed at its rest height";
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and abs is needed because q and -q are the same rotation. Below 0.99 means the lid has
        // turned by more than about 16 degrees; above 0.9999, as checked after the claim, means
        // less than about 2.
        EXPECT_LT(std::abs(glm::dot(lid.LocalRotation(), restLid)), 0.99f) << "lid open";
        Advance(0.2);
        Claim();
        // Compared exactly, so the rest values have to be put back, not merely approached.
        EXPECT_EQ(crate.LocalScale(), restScale);
        EXPECT_EQ(crate.LocalPosition(), restPos);
        EXPECT_GT(std::abs(glm::dot(lid.LocalRotation(), restLid)), 0.9999f);
    }
}

// The rewarded ad's answer to a roll for an ad.
struct ChestAdCase {
    const char* name;
    ShowResult result;
    bool opens;
    bool crateShown;
    bool failureShown;
};

class ChestAdTest : public ChestTest, public ::testing::WithParamInterface<ChestAdCase> {};

TEST_P(ChestAdTest, OnlyAWatchedAdRollsAndSpendsNoTicket) {
    const ChestAdCase& ad = GetParam();
    OpenChest(2);
    chest->AdsRoll();
    EXPECT_FALSE(Shown(chest->animChest->crate)) << "hidden while the ad is asked for";
    screens->OpenNoInternet(false);
    // The test gives the ad's answer itself by calling the handler with the result of the case.
    chest->OnAdsRoll(ad.result);
    EXPECT_FALSE(Shown(screens->dialogLoadingAds));
    EXPECT_EQ(chest->IsBusy(), ad.opens);
    EXPECT_EQ(Shown(chest->animChest->crate), ad.crateShown);
    EXPECT_EQ(Shown(screens->dialogLoadAdsFails), ad.failureShown);
    EXPECT_EQ(Int(SavedKeys::TICKET), 2);
    if (ad.failureShown) {
        screens->OpenNoInternet(false);
        EXPECT_TRUE(Shown(chest->animChest->crate)) << "closing the failure shows the crate again";
    }
}

// A skipped ad brings the crate back without a message; a failed one keeps it hidden behind the
// failure dialog until that is closed.
INSTANTIATE_TEST_SUITE_P(Results, ChestAdTest,
                         ::testing::Values(ChestAdCase{"finished", ShowResult::Finished, true, true, false},
                                           ChestAdCase{"skipped", ShowResult::Skipped, false, true, false},
                                           ChestAdCase{"failed", ShowResult::Failed, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closes the chest without a roll, so play has to resume even when no prize was drawn or claimed.
TEST_F(ChestTest, TheChestHoldsPlayWhileOpenAndItsCloseResumesIt) {
    OpenChest(0);
    EXPECT_FALSE(manager->isPlay);
    chest->btnClose->onClick.Invoke();
    EXPECT_FALSE(Shown(screens->dialogChest));
    EXPECT_TRUE(manager->isPlay);
    EXPECT_FALSE(Shown(chest->animChest->GetGameObject()));
}

} // namespace
