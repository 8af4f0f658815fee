/*
 * Runs the shop's tabs and its random unlocks. Opening a tab sets _shopType, which the slots, the
 * price and the buttons then read. Both purchases gather the skins not owned, start a coroutine
 * that shuffles the highlight over them, and meet in EndShuffle, which puts the pick on. Shuffle
 * hands its result over in mChoice, an index into the candidates and not a skin id.
 */
#include "game/meta/ShopManager.h"

#include "engine/base/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Waits.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/WidgetActions.h"
#include "game/meta/RewardedAdResult.h"
#include "game/meta/ShopKind.h"
#include "game/services/MaxAdsClient.h"

#include <string>

namespace {

using WidgetActions::OnClick;
using WidgetActions::SetInteractable;
using WidgetActions::Show;

const ShopKind& KindOf(ShopManager::ShopType type) {
    return ShopKind::Of(static_cast<int>(type));
}

} // namespace

void ShopManager::Awake() {
    OnClick(btnCar, [this] { OpenShopCar(); });
    OnClick(btnMan, [this] { OpenShopMan(); });
    OnClick(btnEnvi, [this] { OpenShopEnvi(); });
    OnClick(btnTrail, [this] { OpenShopTrail(); });
    OnClick(btnBuy, [this] { UnlockRandom(); });
    OnClick(btnAds, [this] { AdsUnlockRandom(); });
}

void ShopManager::Start() {
    const auto close = [] {
        if (LevelScreens* screens = GameManager::ActiveScreens()) {
            screens->CloseShop();
        }
    };
    OnClick(btnClose, close);
    OnClick(backgroundClose, close);
    // The slots must exist before the first tab opens, because OpenShop fills only those already
    // in mItems.
    InitItems();
    OpenShopCar();
}

void ShopManager::InitItems() {
    rr::GameObject* parent = itemList.Get();
    if (parent == nullptr || !itemShop.IsValid()) {
        return;
    }
    for (int i = 0; i < MAX_ITEM; ++i) {
        rr::GameObject& slot = GetGameObject().GetScene().Instantiate(itemShop, &parent->GetTransform());
        slot.SetName("Item" + std::to_string(i));
        slot.SetActive(true);
        ItemShop* item = slot.GetComponent<ItemShop>();
        item->Bind();
        item->id = i;
        if (rr::Text* name = item->txtName.Get()) {
            name->text = "Set " + std::to_string(i);
        }
        // Slots are added in id order, which lets GetItem use a skin id directly as the index.
        mItems.emplace_back(item);
    }
}

ItemShop* ShopManager::GetItem(int id) const {
    return id >= 0 && id < ItemCount() ? mItems[static_cast<std::size_t>(id)].Get() : nullptr;
}

void ShopManager::CheckButton() {
    CheckCoin();
    CheckItemsLeft();
    CheckAds();
}

void ShopManager::OpenShopCar() {
    OpenShop(ShopType::Car);
}

void ShopManager::OpenShopMan() {
    OpenShop(ShopType::Man);
}

void ShopManager::OpenShopEnvi() {
    OpenShop(ShopType::Envi);
}

void ShopManager::OpenShopTrail() {
    OpenShop(ShopType::Trail);
}

void ShopManager::OpenShop(ShopType type) {
    const ShopKind& kind = KindOf(type);
    // Starts from the full count and loses one for each owned skin met below: 10 skins with 3
    // owned would leave 7.
    itemLeft = kind.count;
    for (int i = 0; i < ItemCount(); ++i) {
        ItemShop* item = GetItem(i);
        if (item == nullptr) {
            continue;
        }
        item->GetGameObject().SetActive(i < kind.count);
        if (i >= kind.count) {
            continue;
        }
        if (rr::Image* icon = item->icon.Get(); icon != nullptr && ObjectPooling::instance != nullptr) {
            icon->sprite = (ObjectPooling::instance->*kind.icon)(i);
            if (icon->sprite != 0) {
                icon->SetNativeSize();
            }
        }
        if (kind.IsOwned(i)) {
            --itemLeft;
        }
    }
    // Set before ItemChoose, since each slot's InitItem takes its kind from here and would
    // otherwise check the lock against the previous tab.
    _shopType = type;
    const int inUse = kind.inUse->Read();
    ItemChoose(inUse);
    ChooseShop();
    if (ItemShop* item = GetItem(inUse)) {
        item->SetFinalChoose();
    }
    Show(btnCannotBuy, !kind.coinsBuy);
}

void ShopManager::ItemChoose(int id) {
    for (const rr::Ref<ItemShop>& slot : mItems) {
        if (ItemShop* item = slot.Get()) {
            item->InitItem();
            item->SetChoose(false);
            item->SetTick(false);
        }
    }
    if (ItemShop* item = GetItem(id)) {
        item->SetChoose(true);
    }
}

void ShopManager::ChooseShop() {
    CheckCoin();
    // This has to follow CheckCoin, which may enable btnBuy on the balance alone; CheckItemsLeft
    // then turns it off again when every skin is owned.
    CheckItemsLeft();
    CheckAds();
    SetChooseMark(btnCar, _shopType == ShopType::Car);
    SetChooseMark(btnMan, _shopType == ShopType::Man);
    SetChooseMark(btnEnvi, _shopType == ShopType::Envi);
    SetChooseMark(btnTrail, _shopType == ShopType::Trail);
}

void ShopManager::SetChooseMark(const rr::Ref<rr::Button>& tab, bool isShown) const {
    if (rr::Button* button = tab.Get()) {
        if (rr::Transform* mark = button->GetTransform().Find("Choose")) {
            mark->GetGameObject().SetActive(isShown);
        }
    }
}

void ShopManager::CheckCoin() {
    price = KindOf(_shopType).Price();
    const int coins = rr::Preferences::Shared().GetInt(SavedKeys::COIN);
    SetInteractable(btnBuy, coins >= price && itemLeft != 0);
    if (rr::Text* label = txtCoin.Get()) {
        label->text = std::to_string(price);
    }
}

void ShopManager::CheckItemsLeft() {
    if (!KindOf(_shopType).NotOwned().empty()) {
        SetInteractable(btnAds, true);
        return;
    }
    SetInteractable(btnAds, false);
    SetInteractable(btnBuy, false);
}

void ShopManager::CheckAds() {
    // Counts of 0 to 2 leave the ad button open; the third unlock saves 3 and the cover appears.
    Show(btnCannotAds, rr::Preferences::Shared().GetInt(SavedKeys::ADS_SHOP) >= kAdsPerDay);
}

void ShopManager::UnlockRandom() {
    --itemLeft;
    if (rr::Preferences::Shared().GetInt(SavedKeys::COIN) < price) {
        return;
    }
    const ShopKind& kind = KindOf(_shopType);
    // Only the saved price rises here. The member price keeps the old value until CheckCoin
    // rereads it, so Unlock charges what the label showed: a first car costs 100 while 400 is
    // saved for the next.
    kind.SetPrice(price + kind.priceStep);
    std::vector<int> candidates = kind.NotOwned();
    if (!candidates.empty()) {
        mUnlockIE = StartCoroutine(Unlock(std::move(candidates)));
    }
}

// The list is taken by value because the coroutine outlives the call that started it; a reference
// to the caller's vector would dangle after the first wait.
rr::Routine ShopManager::Unlock(std::vector<int> candidates) {
    if (DataGame* data = DataGame::instance) {
        data->SetCurrentCoin(data->GetCurrentCoin() - price);
        if (LevelScreens* screens = GameManager::ActiveScreens()) {
            screens->SetTxtCoin(data->GetCurrentCoin());
        }
    }
    Show(hideBanner, true);
    co_await Shuffle(candidates);
    EndShuffle(candidates[static_cast<std::size_t>(mChoice)], true);
}

void ShopManager::AdsUnlockRandom() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->OpenLoadingAds(true);
    }
    // The answer may arrive after the shop is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    rr::Ref<ShopManager> self(this);
    MaxAdsClient::Instance().ShowRewardedVideo("BuyCar", [self](ShowResult result) {
        if (ShopManager* shop = self.Get()) {
            shop->OnAdsUnlock(result);
        }
    });
}

void ShopManager::OnAdsUnlock(ShowResult result) {
    // With no onSkipped given, a skipped ad ends once the overlay is closed.
    HandleRewardedAdResult(result, [this] { AdsUnlock(); });
}

void ShopManager::AdsUnlock() {
    --itemLeft;
    std::vector<int> candidates = KindOf(_shopType).NotOwned();
    if (candidates.empty()) {
        return;
    }
    rr::Preferences& prefs = rr::Preferences::Shared();
    // Counted only after the candidates are known not to be empty, so an ad that can unlock
    // nothing does not use up the day's limit.
    prefs.SetInt(SavedKeys::ADS_SHOP, prefs.GetInt(SavedKeys::ADS_SHOP) + 1);
    mUnlockIE = StartCoroutine(AdsUnlockRoutine(std::move(candidates)));
}

rr::Routine ShopManager::AdsUnlockRoutine(std::vector<int> candidates) {
    Show(hideBanner, true);
    co_await Shuffle(candidates);
    EndShuffle(candidates[static_cast<std::size_t>(mChoice)], false);
}

rr::Routine ShopManager::Shuffle(std::vector<int> candidates) {
    float time = 0.0f;
    mChoice = 0;
    mShuffleSteps = 0;
    const int count = static_cast<int>(candidates.size());
    // A single candidate is the pick already, as mChoice is 0. An empty list must not come here,
    // because the callers index it with mChoice afterwards; both starters check for that.
    if (count < 2) {
        co_return;
    }
    // After twelve passes time is about 2.4, still under 2.5, so a thirteenth runs and the shuffle
    // lasts about 2.6 seconds.
    while (time < kShuffleLength) {
        time += kShuffleStep;
        int next = rr::Random::Range(0, count);
        // Draws again until the index changes, so that the highlight visibly moves at each step.
        // With one candidate this loop would never end, hence the early return above.
        while (next == mChoice) {
            next = rr::Random::Range(0, count);
        }
        mChoice = next;
        ++mShuffleSteps;
        ItemChoose(candidates[static_cast<std::size_t>(mChoice)]);
        co_await rr::WaitForSeconds(kShuffleStep);
    }
}

void ShopManager::EndShuffle(int picked, bool isPaid) {
    ItemShop* item = GetItem(picked);
    if (item != nullptr) {
        // Saves the pick as owned before CheckItemsLeft below looks for skins not owned, so
        // unlocking the last one disables both buttons.
        item->SetItem();
    }
    Show(hideBanner, false);
    // An ad unlock changes neither the coins nor the price, so only a paid one needs them reread.
    if (isPaid) {
        CheckCoin();
    }
    CheckItemsLeft();
    CheckAds();
    if (item != nullptr) {
        item->SetFinalChoose();
    }
    // Dropping the handle comes last, so IsUnlocking holds until the skin is on and the buttons
    // are refreshed.
    mUnlockIE = {};
}

void ShopManager::AddCoin() {
    StartCoroutine(addCoin());
}

rr::Routine ShopManager::addCoin() {
    SetInteractable(btnAds, false);
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->AddCoin(kGiftCoins);
    }
    co_await rr::WaitForSeconds(kGiftSeconds);
    SetInteractable(btnAds, true);
    // The gift may have made the price affordable, so the buy button is decided again after the
    // wait.
    CheckCoin();
}
