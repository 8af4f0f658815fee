#include "game/meta/LoginItem.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace {

// The coins of a card fly in from the burst over the calendar's row.
constexpr int kCoinOrigin = 1;

rr::Ref<rr::Text> TextAt(const rr::Transform& card, std::string_view path) {
    rr::Transform* part = card.Find(path);
    return part != nullptr ? part->GetGameObject().GetComponent<rr::Text>() : nullptr;
}

rr::Ref<rr::GameObject> ObjectAt(const rr::Transform& card, std::string_view path) {
    rr::Transform* part = card.Find(path);
    return part != nullptr ? &part->GetGameObject() : nullptr;
}

void SetText(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* widget = label.Get()) {
        widget->text = text;
    }
}

void Show(const rr::Ref<rr::GameObject>& object, bool isShown) {
    if (rr::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

} // namespace

void LoginItem::Bind() {
    const rr::Transform& card = GetTransform();
    txtName = TextAt(card, "Normal/txtName");
    txtPrize = TextAt(card, "Normal/txtPrize");
    claimed = ObjectAt(card, "claimed");
    txtNameClaimed = TextAt(card, "claimed/txtNameClaimed");
    txtPrizeClaimed = TextAt(card, "claimed/txtPrizeClaimed");
    today = ObjectAt(card, "today");
    iconCoin = ObjectAt(card, "Normal/Coin");
    iconTicket = ObjectAt(card, "Normal/Ticket");
}

void LoginItem::SetType(DailyLoginType prizeType) {
    type = prizeType;
    Show(iconCoin, type == DailyLoginType::COIN);
    Show(iconTicket, type == DailyLoginType::TICKET);
}

void LoginItem::SetName(const std::string& name) {
    SetText(txtName, name);
    SetText(txtNameClaimed, name);
}

void LoginItem::SetPrize(int quantity) {
    prize = quantity;
    SetText(txtPrize, std::to_string(quantity));
    SetText(txtPrizeClaimed, std::to_string(quantity));
}

void LoginItem::SetClaimed(bool isClaimed) {
    Show(claimed, isClaimed);
}

void LoginItem::SetAnim(bool isToday) {
    Show(today, isToday);
    mAnim.Kill();
    rr::Transform& card = GetTransform();
    if (!isToday) {
        card.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    SetText(txtName, kClaimText);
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
        // The table loader refuses skin cards until the shop can hand one out.
        rr::Log::Warning("LoginItem: a skin card pays nothing");
        break;
    }
}
