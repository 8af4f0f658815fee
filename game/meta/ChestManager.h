#pragma once

// The prize chest: a roll costs a ticket or a watched rewarded ad, the crate
// opens for AnimChest::kOpenSeconds, and the prize card shows a skin not
// owned yet (with probability SKIN_RATE, every unowned skin of every kind
// equally likely) or kMinCoins to kMaxCoins coins, paid when claimed.
//
// Lives on the chest dialog: showing the dialog pauses play and refreshes the
// roll button, hiding it resumes play. The drawn prize is held here only
// until it is claimed.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/AnimChest.h"
#include "game/meta/ChestItem.h"
#include "game/meta/PrizeType.h"
#include "game/services/ShowResult.h"

#include <functional>

class LevelScreens;

class ChestManager : public rr::SceneSingleton<ChestManager, rr::Behaviour> {
public:
    inline static ChestManager* instance = nullptr;
    static constexpr int kMinCoins = 300;
    static constexpr int kMaxCoins = 999;
    // How long the claimed coins fly in before the card goes.
    static constexpr float kCoinFlySeconds = 1.5f;
    // One full turn of the rays behind the card.
    static constexpr float kLightTurnSeconds = 3.0f;
    // The card's text for a skin; a coin prize reads the inline coin icon
    // and the amount.
    static constexpr const char* kClaimText = "Claim";
    static constexpr const char* kCoinSprite = "<sprite=0> ";

    rr::Ref<rr::Button> btnRoll;
    rr::Ref<rr::Button> btnAds;
    rr::Ref<rr::Button> btnClose;
    rr::Ref<rr::GameObject> dialogPrize;
    rr::Ref<rr::Button> btnClaim;
    rr::Ref<ChestItem> itemPrize;
    float SKIN_RATE = 0.3f;
    PrizeType prizeType = PrizeType::COINS;
    rr::Ref<AnimChest> animChest;
    rr::Ref<rr::GameObject> prizeLight;
    rr::Ref<rr::Text> txtPrize;
    int coinPrize = 0;
    // The draw in [0, 1] that decides skin or coins; a test sets its own.
    std::function<float()> drawRate;

    // Wires the buttons.
    void Awake() override;
    // The chest is up: the roll button refreshed, the crate shown, play paused.
    void OnEnable() override;
    // The chest is down: the crate hidden, play resumed.
    void OnDisable() override;

    void RollPrize();
    void AdsRoll();
    // The rewarded ad's answer: only a watched ad rolls.
    void OnAdsRoll(ShowResult result);
    void AdsRollPrize();
    void RandomPrizeType();
    void GetPrize();
    void CloseChest();
    void CheckTicket();

    // An opening or a claim is under way.
    bool IsBusy() const { return mBusy; }

private:
    // No opening, claim or prize card is in the way.
    bool CanRoll() const;
    // The prize of a roll, then the opening.
    void DrawPrize();
    rr::Routine Openning();
    rr::Routine RotatePrizeLight();
    rr::Routine getPrize();
    void SetRollButtons(bool interactable) const;
    void ShowCrate(bool isShown) const;
    void ShowHolder(bool isShown) const;

    bool mBusy = false;
};
