#include "game/meta/ShopManager.h"

#include "game/meta/ItemShop.h"
#include "tests/game/meta/ShopFixture.h"

namespace {

using ShopType = ShopManager::ShopType;

// One tab: how it opens, how many skins it has, its saved keys and whether
// coins may buy on it.
struct TabCase {
    const char* name;
    void (ShopManager::*open)();
    ShopType type;
    int count;
    std::string_view ownedPrefix;
    std::string_view inUseKey;
    bool coinsBuy;
};

const TabCase kTabs[] = {
    {"car", &ShopManager::OpenShopCar, ShopType::Car, 14, SavedKeys::CAR_OWNED_PREFIX, SavedKeys::CAR, true},
    {"man", &ShopManager::OpenShopMan, ShopType::Man, 9, SavedKeys::MAN_OWNED_PREFIX, SavedKeys::MAN, true},
    {"envi", &ShopManager::OpenShopEnvi, ShopType::Envi, 8, SavedKeys::ENVI_OWNED_PREFIX, SavedKeys::ENVI,
     false},
    {"trail", &ShopManager::OpenShopTrail, ShopType::Trail, 14, SavedKeys::TRAIL_OWNED_PREFIX,
     SavedKeys::TRAIL, false},
};

std::string TabName(const ::testing::TestParamInfo<TabCase>& info) {
    return info.param.name;
}

class ShopTabTest : public ShopTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabTest, OpensOnItsSkinsWithLocksOnTheUnownedAndTheCheckOnTheOneInUse) {
    StartShop();
    const TabCase& tab = GetParam();
    Own(tab.ownedPrefix, 5);
    SetInt(tab.inUseKey, 5);
    (shop->*tab.open)();

    EXPECT_EQ(shop->_shopType, tab.type);
    EXPECT_EQ(ShownSlots(), tab.count);
    EXPECT_EQ(shop->itemLeft, tab.count - 2) << "skin 0 and skin 5 are owned";
    for (int id = 0; id < tab.count; ++id) {
        EXPECT_EQ(shop->GetItem(id)->IsLocked(), id != 0 && id != 5) << "slot " << id;
        EXPECT_EQ(static_cast<int>(shop->GetItem(id)->_itemType), static_cast<int>(tab.type));
    }
    EXPECT_EQ(Ticked(), std::vector<int>{5});
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(shop->btnCannotBuy->GetGameObject().ActiveSelf(), !tab.coinsBuy);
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
    (shop->*tab.open)();
    shop->GetItem(3)->btnChoose->onClick.Invoke();

    EXPECT_EQ(Int(tab.inUseKey), 3);
    EXPECT_EQ(Ticked(), std::vector<int>{3});
    EXPECT_TRUE(Chosen().empty());
    loop->RunFrames(1);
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

} // namespace
