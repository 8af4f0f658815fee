#pragma once

// One day card of the login calendar: the day's label and quantity, drawn in
// a normal and a claimed look, and the highlight of the one card that can be
// claimed now, which pulses while it can.
//
// A skin card gives one skin the player does not own, drawn as the chest
// draws it; once every skin is owned it gives kCoinsForSkin coins instead,
// and its face says so.
//
// Cards are made from one template, so a card finds its parts by name under
// itself (Bind) instead of copying references out of the template.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/meta/ChestManager.h"
#include "game/meta/DailyLoginType.h"

#include <string>

class LoginItem : public rr::ComponentOf<LoginItem> {
public:
    // The pulse of the claimable card: to this scale and back, forever.
    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseSeconds = 0.6f;
    // What the claimable card's label says instead of the day's name.
    static constexpr const char* kClaimText = "Claim";
    // What a skin card's quantity label says while a skin is left to give.
    static constexpr const char* kSkinText = "Skin";
    // A skin card with no skin left to give pays the chest's best coin prize.
    static constexpr int kCoinsForSkin = ChestManager::kMaxCoins;

    rr::Ref<rr::Text> txtName;
    rr::Ref<rr::Text> txtNameClaimed;
    rr::Ref<rr::Text> txtPrize;
    rr::Ref<rr::Text> txtPrizeClaimed;
    rr::Ref<rr::GameObject> claimed;
    rr::Ref<rr::GameObject> today;
    // The prize's icon, one per kind the table gives.
    rr::Ref<rr::GameObject> iconCoin;
    rr::Ref<rr::GameObject> iconTicket;
    rr::Ref<rr::GameObject> iconSkin;
    DailyLoginType type = DailyLoginType::COIN;
    int prize = 0;

    // Finds the parts under the card: Normal/txtName, Normal/txtPrize,
    // Normal/Coin, Normal/Ticket, Normal/Skin, claimed (with
    // txtNameClaimed, txtPrizeClaimed) and today.
    void Bind();

    void SetName(const std::string& name);
    // The quantity, and what the card shows it gives.
    void SetPrize(int quantity);
    // The kind, and what the card shows it gives.
    void SetType(DailyLoginType prizeType);
    void SetClaimed(bool isClaimed);
    // The claimable look: the highlight, "Claim" and the pulse; or none of
    // them, at scale 1.
    void SetAnim(bool isToday);
    bool IsAnimated() const { return mAnim.IsActive(); }
    // Pays the card's prize: coins and tickets into the HUD counters, a
    // skin put on through the shop.
    void GetPrize() const;

private:
    // The icon of what the card gives and its amount ("Skin" for a skin).
    void ShowPrize();

    rr::TweenHandle mAnim;
};
