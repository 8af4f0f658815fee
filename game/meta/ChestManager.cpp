/*
 * Runs the chest from roll to claim. A ticket or a watched ad leads to DrawPrize, which fixes the
 * prize before Openning plays the crate and shows the card; GetPrize then pays it and brings the
 * crate back. The busy flag covers the opening and the claim, and the visible card covers the time
 * between them, so CanRoll refuses a second roll until the first prize is claimed.
 */
#include "game/meta/ChestManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Waits.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreens.h"
#include "game/core/WidgetActions.h"
#include "game/meta/RewardedAdResult.h"
#include "game/meta/SkinPrize.h"
#include "game/services/MaxAdsClient.h"

#include <optional>
#include <string>

namespace {

using WidgetActions::IsShown;
using WidgetActions::OnClick;
using WidgetActions::SetInteractable;
using WidgetActions::Show;
// Through SetIsPlay, so that resuming play also restarts a challenge's clock.
void SetPlay(bool isPlay) {
    if (GameManager::instance != nullptr) {
        GameManager::instance->SetIsPlay(isPlay);
    }
}

} // namespace

void ChestManager::Awake() {
    OnClick(btnRoll, [this] { RollPrize(); });
    OnClick(btnAds, [this] { AdsRoll(); });
    OnClick(btnClose, [this] { CloseChest(); });
    OnClick(btnClaim, [this] { GetPrize(); });
}

void ChestManager::OnEnable() {
    // Hiding the dialog ended whatever was under way.
    mBusy = false;
    SetRollButtons(true);
    // Must follow SetRollButtons, which turns on all three buttons; this turns the ticket roll off
    // again when no ticket is left.
    CheckTicket();
    ShowHolder(true);
    SetPlay(false);
}

void ChestManager::OnDisable() {
    ShowHolder(false);
    SetPlay(true);
}

void ChestManager::CheckTicket() {
    // Without a DataGame there is no ticket to spend, so the button stays off.
    SetInteractable(btnRoll, DataGame::instance != nullptr && DataGame::instance->GetCurrentTicket() > 0);
}

void ChestManager::CloseChest() {
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->CloseLuckyChest();
    }
}

void ChestManager::RollPrize() {
    DataGame* data = DataGame::instance;
    if (data == nullptr || !CanRoll()) {
        return;
    }
    // With one ticket, 0 is saved and the roll goes on; with none, the result is -1 and the method
    // leaves before anything is saved or drawn.
    const int ticket = data->GetCurrentTicket() - 1;
    if (ticket < 0) {
        return;
    }
    data->SetCurrentTicket(ticket);
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->SetTxtTicket(ticket);
    }
    DrawPrize();
}

void ChestManager::AdsRoll() {
    if (!CanRoll()) {
        return;
    }
    ShowCrate(false);
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->OpenLoadingAds(true);
    }
    // The answer may arrive after the chest is gone, so the callback holds a Ref and looks the
    // chest up again instead of capturing this.
    rr::Ref<ChestManager> self(this);
    MaxAdsClient::Instance().ShowRewardedVideo("BuyCar", [self](ShowResult result) {
        if (ChestManager* chest = self.Get()) {
            chest->OnAdsRoll(result);
        }
    });
}

void ChestManager::OnAdsRoll(ShowResult result) {
    // After a failed ad the ad-failure dialog shows the crate again as it closes.
    HandleRewardedAdResult(
        result, [this] { AdsRollPrize(); }, [this] { ShowCrate(true); });
}

void ChestManager::AdsRollPrize() {
    DrawPrize();
}

void ChestManager::RandomPrizeType() {
    const float r = drawRate ? drawRate() : rr::Random::Value();
    rr::Log::Info("Chest draw " + std::to_string(r));
    // The bound itself wins a skin: at a rate of 0.3, a draw of 0.3 gives a skin and 0.31 gives
    // coins.
    prizeType = r <= SKIN_RATE ? PrizeType::SKINS : PrizeType::COINS;
}

void ChestManager::DrawPrize() {
    RandomPrizeType();
    if (prizeType == PrizeType::SKINS) {
        const std::optional<PrizeItemType> skin = SkinPrize::Draw();
        if (!skin) {
            // No skin is left to win, so the roll turns into coins. That is why the coin case
            // below is a second test of prizeType and not an else.
            prizeType = PrizeType::COINS;
        } else {
            if (ChestItem* card = itemPrize.Get()) {
                card->prize = *skin;
            }
            if (rr::Text* label = txtPrize.Get()) {
                label->text = kClaimText;
            }
        }
    }
    if (prizeType == PrizeType::COINS) {
        // The upper bound of an integer Range is exclusive; the + 1 lets 999 be drawn.
        coinPrize = rr::Random::Range(kMinCoins, kMaxCoins + 1);
        if (rr::Text* label = txtPrize.Get()) {
            label->text = kCoinSprite + std::to_string(coinPrize);
        }
    }
    StartCoroutine(Openning());
}

bool ChestManager::CanRoll() const {
    return !IsBusy() && !IsShown(dialogPrize);
}

void ChestManager::SetRollButtons(bool interactable) const {
    SetInteractable(btnRoll, interactable);
    SetInteractable(btnAds, interactable);
    // Closing mid-way would lose the spent ticket with nothing shown.
    SetInteractable(btnClose, interactable);
}

void ChestManager::ShowCrate(bool isShown) const {
    if (const AnimChest* anim = animChest.Get()) {
        Show(anim->crate, isShown);
    }
}

void ChestManager::ShowHolder(bool isShown) const {
    if (AnimChest* anim = animChest.Get()) {
        anim->GetGameObject().SetActive(isShown);
    }
}

rr::Routine ChestManager::Openning() {
    mBusy = true;
    ShowCrate(true);
    SetRollButtons(false);
    if (AnimChest* anim = animChest.Get()) {
        anim->OpenCrate();
    }
    co_await rr::WaitForSeconds(AnimChest::kOpenSeconds);
    // Cleared before the card shows, since GetPrize refuses a claim while busy.
    mBusy = false;
    SetRollButtons(true);
    ShowHolder(false);
    Show(dialogPrize, true);
    if (ChestItem* card = itemPrize.Get()) {
        card->InitPrize(prizeType);
    }
    // SetRollButtons has just turned the roll button on regardless of tickets, so the count is
    // checked again.
    CheckTicket();
    StartCoroutine(RotatePrizeLight());
}

rr::Routine ChestManager::RotatePrizeLight() {
    rr::GameObject* light = prizeLight.Get();
    if (light == nullptr) {
        co_return;
    }
    while (IsShown(dialogPrize)) {
        // Linear easing keeps the speed constant, so successive full turns join without a visible
        // pause. The card is checked only between turns, so a turn under way is not cut short by
        // this loop.
        co_await rr::Tweens::LocalRotate(light->GetTransform(), {0.0f, 0.0f, 360.0f}, kLightTurnSeconds,
                                         rr::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(rr::Ease::Linear)
            .WaitForCompletion();
    }
}

void ChestManager::GetPrize() {
    // The guard in front of the coroutine of nearly the same name: it lets a prize be paid only
    // while its card is up and no claim is running.
    if (IsBusy() || !IsShown(dialogPrize)) {
        return;
    }
    StartCoroutine(getPrize());
}

rr::Routine ChestManager::getPrize() {
    mBusy = true;
    SetInteractable(btnClaim, false);
    if (const ChestItem* card = itemPrize.Get()) {
        card->GetPrize(prizeType, coinPrize);
    }
    // Only coins have a fly-in to wait for; a skin closes the card at once.
    if (prizeType == PrizeType::COINS) {
        co_await rr::WaitForSeconds(kCoinFlySeconds);
    }
    mBusy = false;
    SetInteractable(btnClaim, true);
    Show(dialogPrize, false);
    if (LevelScreens* screens = GameManager::ActiveScreens()) {
        screens->SetHidePanel(false);
    }
    // Showing the holder runs AnimChest::OnEnable, which resets the crate for the next roll.
    ShowHolder(true);
}
