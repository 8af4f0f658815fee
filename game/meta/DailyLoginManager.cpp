/*
 * Builds the row of day cards, dresses each from the current day and runs a claim as one timed
 * sequence. Start reads the saved day before it makes and dresses the cards, because Init compares
 * each card with curDay. ClaimReward pays first, then NextDay moves the saved day, curDay and the
 * timer together, and the cards are redrawn after a pause.
 */
#include "game/meta/DailyLoginManager.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Waits.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"

void DailyLoginManager::Awake() {
    if (rr::Button* button = btnClaim.Get()) {
        button->onClick.AddListener([this] { Claim(); });
    }
}

void DailyLoginManager::Start() {
    curDay = DataGame::kSavedDay.Read();
    CrateDays();
    Init();
}

void DailyLoginManager::CrateDays() {
    rr::GameObject* parent = listDays.Get();
    if (parent == nullptr || !itemDay.IsValid()) {
        return;
    }
    for (int i = 0; i < MAX_DAY; ++i) {
        rr::GameObject& card = GetGameObject().GetScene().Instantiate(itemDay, &parent->GetTransform());
        card.SetName("Day" + std::to_string(i + 1));
        card.SetActive(true);
        LoginItem* item = card.GetComponent<LoginItem>();
        item->Bind();
        mCards.emplace_back(item);
    }
}

void DailyLoginManager::Init() {
    const bool due = rr::Preferences::Shared().GetFloat(SavedKeys::DAILY_TIME_LEFT) <= 0.0f;
    for (std::size_t index = 0; index < mCards.size(); ++index) {
        LoginItem* item = mCards[index].Get();
        if (item == nullptr) {
            continue;
        }
        // Cards count from index 0 and days from 1. With curDay 3, days 1 and 2 look claimed and
        // day 3 is highlighted if a claim is due; once the row wraps to day 1, no card looks
        // claimed.
        const int day = static_cast<int>(index) + 1;
        const ScriptableDailyLoginData& data = datas.GetItem(static_cast<int>(index));
        item->SetName(data.Name);
        // The card shows the first prize of the day, so the day's list must hold at least one.
        item->SetType(data.DailyPrize.front().Type);
        item->SetPrize(data.DailyPrize.front().Quantity);
        const bool isClaimed = day < curDay;
        item->SetClaimed(isClaimed);
        item->SetAnim(day == curDay && due && !isClaimed);
    }
}

void DailyLoginManager::Claim() {
    // The day advances at the start of a claim: a second one would pay the
    // next card as well.
    if (IsClaiming()) {
        return;
    }
    mClaimIE = StartCoroutine(ClaimReward());
}

rr::Routine DailyLoginManager::ClaimReward() {
    SetClaimInteractable(false);
    // A curDay of 0 or less becomes a huge unsigned index, so the single size check below covers
    // both ends.
    const auto index = static_cast<std::size_t>(curDay - 1);
    if (LoginItem* item = index < mCards.size() ? mCards[index].Get() : nullptr) {
        item->GetPrize();
    }
    // No wait stands between the payment and this step, so the paid day is already saved when the
    // pauses begin.
    NextDay();
    co_await rr::WaitForSeconds(kRefreshDelay);
    Init();
    co_await rr::WaitForSeconds(kCloseDelay);
    SetClaimInteractable(true);
    // Claim refuses to start while this handle is set, so the sequence has to clear it itself.
    mClaimIE = {};
    if (GameManager::instance != nullptr) {
        if (LevelScreens* screens = GameManager::instance->screens.Get()) {
            screens->OpenLogin(false);
        }
    }
}

void DailyLoginManager::NextDay() {
    // Day 7 is above 6 and goes back to 1; with day 3 saved, the next is 4.
    const int next = curDay > MAX_DAY - 1 ? 1 : DataGame::kSavedDay.Read() + 1;
    DataGame::kSavedDay.Write(next);
    curDay = next;
    if (CountDownDaily* timer = cowntDown.Get()) {
        timer->SaveTask();
    }
}

void DailyLoginManager::SetClaimInteractable(bool interactable) {
    if (rr::Button* button = btnClaim.Get()) {
        button->interactable = interactable;
    }
}
