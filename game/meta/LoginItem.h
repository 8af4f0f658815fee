#pragma once

// One day card of the login calendar: the day's label and quantity, drawn in
// a normal and a claimed look, and the highlight of the one card that can be
// claimed now, which pulses while it can.
//
// Cards are made from one template, so a card finds its parts by name under
// itself (Bind) instead of copying references out of the template.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/meta/DailyLoginType.h"

#include <string>

class LoginItem : public rr::ComponentOf<LoginItem> {
public:
    // The pulse of the claimable card: to this scale and back, forever.
    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseSeconds = 0.6f;
    // What the claimable card's label says instead of the day's name.
    static constexpr const char* kClaimText = "Claim";

    rr::Ref<rr::Text> txtName;
    rr::Ref<rr::Text> txtNameClaimed;
    rr::Ref<rr::Text> txtPrize;
    rr::Ref<rr::Text> txtPrizeClaimed;
    rr::Ref<rr::GameObject> claimed;
    rr::Ref<rr::GameObject> today;
    // The prize's icon, one per kind the table gives.
    rr::Ref<rr::GameObject> iconCoin;
    rr::Ref<rr::GameObject> iconTicket;
    DailyLoginType type = DailyLoginType::COIN;
    int prize = 0;

    // Finds the parts under the card: Normal/txtName, Normal/txtPrize,
    // Normal/Coin, Normal/Ticket, claimed (with txtNameClaimed,
    // txtPrizeClaimed) and today.
    void Bind();

    void SetName(const std::string& name);
    void SetPrize(int quantity);
    // The kind, and its icon on the card.
    void SetType(DailyLoginType prizeType);
    void SetClaimed(bool isClaimed);
    // The claimable look: the highlight, "Claim" and the pulse; or none of
    // them, at scale 1.
    void SetAnim(bool isToday);
    bool IsAnimated() const { return mAnim.IsActive(); }
    // Pays the card's prize into the HUD counters.
    void GetPrize() const;

private:
    rr::TweenHandle mAnim;
};
