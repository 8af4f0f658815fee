#pragma once

// The skin shop: four tabs (car, trail, man, envi) over one grid of slots, a
// random unlock among the skins of the open tab not owned yet, bought with
// coins at a price that rises with every coin purchase of the kind or with a
// rewarded ad (three a day), and tapping an owned skin to put it on again.
// An unlock flickers a highlight across the candidates for a moment before it
// lands, then puts the skin on at once, in the running level too.
//
// Lives on the canvas object (never hidden), so the chest and the race prize
// find the shop and its slots while its dialog is closed, and closing the
// dialog never cuts a shuffle short.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SkinCounts.h"
#include "game/meta/ItemShop.h"
#include "game/services/ShowResult.h"

#include <vector>

class LevelScreens;

class ShopManager : public rr::SceneSingleton<ShopManager, rr::Behaviour> {
public:
    enum class ShopType { Car = 0, Trail = 1, Man = 2, Envi = 3 };

    inline static ShopManager* instance = nullptr;
    inline static constexpr int MAX_ITEM = 15;
    inline static constexpr int MAX_CAR = SkinCounts::kCar;
    inline static constexpr int MAX_MAN = SkinCounts::kMan;
    inline static constexpr int MAX_ENVI = SkinCounts::kEnvi;
    inline static constexpr int MAX_TRAIL = SkinCounts::kTrail;
    // The shuffle moves its cursor every kShuffleStep seconds until it has
    // counted past kShuffleLength: thirteen moves.
    static constexpr float kShuffleStep = 0.2f;
    static constexpr float kShuffleLength = 2.5f;
    // The gift of AddCoin, and how long the ad button rests while it flies in.
    static constexpr int kGiftCoins = 100;
    static constexpr float kGiftSeconds = 1.5f;
    // The ad unlocks a day; the not-available state shows from the next one.
    static constexpr int kAdsPerDay = 3;

    rr::Ref<rr::GameObject> itemList; // slot i is its child i and shows skin id i
    rr::Template itemShop;            // the slot template
    rr::Ref<rr::Button> btnClose;
    rr::Ref<rr::Button> backgroundClose;
    rr::Ref<rr::GameObject> hideBanner; // shown while a shuffle runs
    // The tabs; each has a child "Choose" that marks the open one.
    rr::Ref<rr::Button> btnCar;
    rr::Ref<rr::Button> btnMan;
    rr::Ref<rr::Button> btnEnvi;
    rr::Ref<rr::Button> btnTrail;
    rr::Ref<rr::Button> btnBuy;
    rr::Ref<rr::Button> btnAds;
    // The not-available states, standing over btnBuy and btnAds and taking
    // their presses while shown.
    rr::Ref<rr::Button> btnCannotBuy;
    rr::Ref<rr::Button> btnCannotAds;
    rr::Ref<rr::Text> txtCoin; // the price of the next coin purchase on the open tab
    int price = 0;
    // Skins of the open tab not owned when it opened, less one for every
    // purchase or ad unlock started since.
    int itemLeft = 0;
    ShopType _shopType = ShopType::Car;

    // Wires the tabs and the two purchases.
    void Awake() override;
    // Wires the close controls, makes the slots and opens the car tab.
    void Start() override;

    // The refresh of an opening dialog: price, what is left, the ad limit.
    void CheckButton();
    void OpenShopCar();
    void OpenShopMan();
    void OpenShopEnvi();
    void OpenShopTrail();
    // Every slot's kind and lock refreshed, every highlight and check mark
    // cleared, then slot id highlighted (none when id has no slot).
    void ItemChoose(int id);
    // The refresh of a tab: the buttons, and the mark on the open tab.
    void ChooseShop();
    // The random unlock for coins.
    void UnlockRandom();
    // The random unlock for a rewarded ad.
    void AdsUnlockRandom();
    // The rewarded ad's answer: the overlay closes; a watched ad unlocks, a
    // failed one opens the ad-failure dialog, a skipped one changes nothing.
    void OnAdsUnlock(ShowResult result);
    // The unlock after a watched ad.
    void AdsUnlock();
    void CheckCoin();
    void CheckItemsLeft();
    void CheckAds();
    // Makes MAX_ITEM slots from itemShop under itemList.
    void InitItems();
    // A gift of kGiftCoins through the HUD counter; no control of the game
    // calls it.
    void AddCoin();

    // The slot of a skin id; nullptr when there is none.
    ItemShop* GetItem(int id) const;
    int ItemCount() const { return static_cast<int>(mItems.size()); }
    // A shuffle is running (its cursor moves, the skin is not on yet).
    bool IsUnlocking() const { return static_cast<bool>(mUnlockIE); }
    // Cursor moves of the last (or running) shuffle.
    int ShuffleSteps() const { return mShuffleSteps; }

private:
    void OpenShop(ShopType type);
    rr::Routine Unlock(std::vector<int> candidates);
    rr::Routine AdsUnlockRoutine(std::vector<int> candidates);
    // Moves the highlight across the candidates and leaves mChoice on the pick.
    rr::Routine Shuffle(std::vector<int> candidates);
    // Puts the pick on and refreshes the buttons (the coin ones when asked).
    void EndShuffle(int picked, bool isPaid);
    rr::Routine addCoin();
    void SetChooseMark(const rr::Ref<rr::Button>& tab, bool isShown) const;

    std::vector<rr::Ref<ItemShop>> mItems;
    rr::RoutineHandle mUnlockIE;
    int mChoice = 0;
    int mShuffleSteps = 0;
};
