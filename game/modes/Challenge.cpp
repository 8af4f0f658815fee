/*
 * Carries one row of the challenge list from its table entry to a started challenge. SetData fills
 * the fields and labels, Start ties the two buttons to their actions, and Init and LockLevel
 * follow the saved game. Play pays a heart through CountDownChallenge and, once that is done,
 * hands the row to ChallengeManager; buying only changes the saved coins and the bought mark.
 */
#include "game/modes/Challenge.h"

#include "engine/base/Log.h"
#include "game/core/DataGame.h"
#include "game/modes/ChallengeManager.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "game/modes/ScriptableChallengeData.h"

#include <string>
#include <string_view>

namespace {

void SetText(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* widget = label.Get()) {
        widget->text = text;
    }
}

// A missing child gives an empty reference, which SetText and the button code skip, so a row may
// lack a part.
template <class Part>
rr::Ref<Part> PartAt(const rr::Transform& row, std::string_view path) {
    rr::Transform* part = row.Find(path);
    return part != nullptr ? part->GetGameObject().GetComponent<Part>() : nullptr;
}

} // namespace

void Challenge::FindParts() {
    // btnPlay doubles as the mark that the search is done: whichever of SetData and Awake comes
    // second returns here.
    if (btnPlay) {
        return;
    }
    const rr::Transform& row = GetTransform();
    btnPlay = PartAt<rr::Button>(row, "btnPlay");
    btnBuy = PartAt<rr::Button>(row, "btnBuy");
    costTxt = PartAt<rr::Text>(row, "btnBuy/costTxt");
    challengeTxt = PartAt<rr::Text>(row, "Badge/challengeTxt");
    timeTxt = PartAt<rr::Text>(row, "timeTxt");
    moveTxt = PartAt<rr::Text>(row, "moveTxt");
    lockLevelText = PartAt<rr::Text>(row, "lockLevel/lockLevelText");
    if (rr::Transform* lock = row.Find("lockLevel")) {
        lockLevel = lock->GetGameObject();
    }
}

void Challenge::Start() {
    if (rr::Button* play = btnPlay.Get()) {
        play->onClick.AddListener([this] { InitChallenge(); });
    }
    if (rr::Button* buy = btnBuy.Get()) {
        buy->onClick.AddListener([this] { BuyChallenge(); });
    }
}

void Challenge::SetData(const ScriptableChallengeData& data) {
    // Must come before the labels, which would otherwise still be empty references and stay
    // unwritten. A time of 90 then shows as "01:30".
    FindParts();
    challengeNum = data.challengeNum;
    move = data.move;
    cost = data.cost;
    time = data.time;
    prize = data.Prize();
    SetText(challengeTxt, std::to_string(challengeNum));
    SetText(costTxt, std::to_string(cost));
    SetText(timeTxt, ChallengeManager::ClockLabel(static_cast<float>(time)));
    SetText(moveTxt, std::to_string(move));
}

void Challenge::InitChallenge() {
    ChallengeManager* manager = ChallengeManager::instance;
    CountDownChallenge* own = CountDownChallenge::instance;
    ChallengeScreens* screens = manager != nullptr ? manager->challengeScreens.Get() : nullptr;
    // screens is also null when there is no manager, so this test covers all three before a heart
    // is taken.
    if (own == nullptr || screens == nullptr) {
        rr::Log::Warning("Challenge: the challenge screen is not up; challenge " +
                         std::to_string(challengeNum) + " not started");
        return;
    }
    // The continuation runs after the heart animation. SetChallenge goes first because the
    // manager's InitChallenge finds its row by the number set there; UnblockInput lifts the block
    // SpendHeart set, even when the level could not be built.
    own->SpendHeart(CountDownRushMode::instance, screens->Hearts(), [this, manager, screens] {
        manager->SetChallenge(*this);
        manager->InitChallenge();
        screens->UnblockInput();
    });
}

void Challenge::BuyChallenge() {
    DataGame& saved = *DataGame::instance;
    const int coins = saved.GetCurrentCoin();
    // An exact match is enough: 500 coins at a cost of 500 leave 0.
    if (coins < cost) {
        return;
    }
    saved.SetCurrentCoin(coins - cost);
    if (ChallengeManager* manager = ChallengeManager::instance) {
        if (ChallengeScreens* screens = manager->challengeScreens.Get()) {
            screens->SetTxtCoin(saved.GetCurrentCoin());
        }
    }
    saved.SetChallengeBuy(challengeNum);
    if (rr::Button* buy = btnBuy.Get()) {
        buy->GetGameObject().SetActive(false);
    }
}

void Challenge::Init() {
    if (rr::Button* buy = btnBuy.Get()) {
        buy->GetGameObject().SetActive(DataGame::instance->GetChallengeBuy(challengeNum) == 0);
    }
}

void Challenge::LockLevel(bool isLock, int level) {
    if (rr::GameObject* overlay = lockLevel.Get()) {
        overlay->SetActive(isLock);
    }
    SetText(lockLevelText, "Level " + std::to_string(level));
}
