/*
 * Draws one login card and pays its prize. Bind has to come first, since the setters work through
 * the references it fills. SetType and SetPrize each end in ShowPrize, so they may be called in
 * either order and the face follows the latest pair. GetPrize checks neither the claimed look nor
 * the day, so the caller decides when a card may pay.
 */
#include "game/meta/LoginItem.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/meta/CardParts.h"
#include "game/meta/SkinPrize.h"

#include <optional>

using CardParts::ObjectAt;
using CardParts::PartAt;
using CardParts::SetText;
using CardParts::Show;

namespace {

// The coins of a card fly in from the burst over the calendar's row.
constexpr int kCoinOrigin = 1;

} // namespace

void LoginItem::Bind() {
    const rr::Transform& card = GetTransform();
    txtName = PartAt<rr::Text>(card, "Normal/txtName");
    txtPrize = PartAt<rr::Text>(card, "Normal/txtPrize");
    claimed = ObjectAt(card, "claimed");
    txtNameClaimed = PartAt<rr::Text>(card, "claimed/txtNameClaimed");
    txtPrizeClaimed = PartAt<rr::Text>(card, "claimed/txtPrizeClaimed");
    today = ObjectAt(card, "today");
    iconCoin = ObjectAt(card, "Normal/Coin");
    iconTicket = ObjectAt(card, "Normal/Ticket");
    iconSkin = ObjectAt(card, "Normal/Skin");
}

void LoginItem::SetType(DailyLoginType prizeType) {
    type = prizeType;
    ShowPrize();
}

void LoginItem::ShowPrize() {
    // With no skin left to give, a skin card looks like the coin card it pays as.
    const bool noSkinLeft = type == DailyLoginType::SKIN && SkinPrize::Unowned().empty();
    const DailyLoginType shown = noSkinLeft ? DailyLoginType::COIN : type;
    Show(iconCoin, shown == DailyLoginType::COIN);
    Show(iconTicket, shown == DailyLoginType::TICKET);
    Show(iconSkin, shown == DailyLoginType::SKIN);
    // A skin card never shows its own prize number: the text is "Skin", or kCoinsForSkin once no
    // skin is left, which matches what GetPrize pays.
    const std::string amount =
        shown == DailyLoginType::SKIN ? kSkinText : std::to_string(noSkinLeft ? kCoinsForSkin : prize);
    SetText(txtPrize, amount);
    SetText(txtPrizeClaimed, amount);
}

void LoginItem::SetName(const std::string& name) {
    SetText(txtName, name);
    SetText(txtNameClaimed, name);
}

void LoginItem::SetPrize(int quantity) {
    prize = quantity;
    ShowPrize();
}

void LoginItem::SetClaimed(bool isClaimed) {
    Show(claimed, isClaimed);
}

void LoginItem::SetAnim(bool isToday) {
    Show(today, isToday);
    // The old pulse is stopped before anything else, so that it cannot overwrite the scale of 1
    // set below and a repeated call does not stack a second pulse.
    mAnim.Kill();
    rr::Transform& card = GetTransform();
    if (!isToday) {
        card.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // This replaces the day's name, and the other branch does not put it back, so SetName belongs
    // before SetAnim. The claimed look keeps the name.
    SetText(txtName, kClaimText);
    // One pulse is 0.6 seconds up to 1.08 and 0.6 back, 1.2 in all.
    mAnim = rr::Tweens::Scale(card, kPulseScale, kPulseSeconds)
                .SetEase(rr::Ease::InOutSine)
                .SetLoops(-1, rr::LoopType::Yoyo);
}

void LoginItem::GetPrize() const {
    LevelScreens* screens = GameManager::instance != nullptr ? GameManager::instance->screens.Get() : nullptr;
    if (screens == nullptr) {
        return;
    }
    switch (type) {
    case DailyLoginType::COIN:
        screens->AddCoinAnim(kCoinOrigin, prize);
        break;
    case DailyLoginType::TICKET:
        screens->AddTicket(prize);
        break;
    case DailyLoginType::SKIN:
        // The draw happens at payment, not when the card is shown; an empty draw means every skin
        // is owned and falls through to the coins.
        if (const std::optional<PrizeItemType> skin = SkinPrize::Draw()) {
            SkinPrize::PutOn(*skin);
        } else {
            screens->AddCoinAnim(kCoinOrigin, kCoinsForSkin);
        }
        break;
    }
}
