/*
 * Runs the win dialog and its bonus bar. A needle sweeps the bar while Update turns its position
 * into a segment, and the segment sets the coefficient, the lit frame and the offered amount held
 * in CanvasManager. Claiming stops the needle first, so the coefficient stays where it came to
 * rest. The plain claim pays the level's coins, the ad claim pays them times the coefficient, and
 * both end in nextLevel, which pays and then moves on.
 */
#include "game/ui/WinGame.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicsManager.h"
#include "game/core/GameManager.h"
#include "game/meta/TaskManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

#include <string>

namespace {

int LevelCoin() {
    return GameManager::instance != nullptr ? GameManager::instance->levelCoin : 0;
}

std::string Plus(int coins) {
    return "+ " + std::to_string(coins);
}

float HalfBarWidth(CanvasManager& canvas) {
    rr::Image* bar = canvas.bonusBar.Get();
    // Zero stands for a missing bar; SetBonus then leaves the offer alone instead of dividing by
    // it.
    return bar != nullptr ? bar->GetComponent<rr::RectTransform>()->Size().x * 0.5f : 0.0f;
}

} // namespace

void WinGame::Start() {
    CanvasManager* canvas = CanvasManager::instance;
    rr::GameObject* frames = canvas != nullptr ? canvas->frameParent.Get() : nullptr;
    if (frames == nullptr) {
        return;
    }
    for (const auto& frame : frames->Children()) {
        // Frames are kept in child order, and SetBonus lights them by segment number, so their
        // order in the scene has to follow the bar from left to right.
        canvas->bonusFrames.emplace_back(*frame);
    }
}

void WinGame::Update() {
    SetBonus();
}

int WinGame::SegmentAt(float r) {
    const CanvasManager* canvas = CanvasManager::instance;
    const std::array<float, 6> bounds =
        canvas != nullptr ? canvas->bonusPos : std::array<float, 6>{-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        if (bounds[static_cast<std::size_t>(i)] <= r && r < bounds[static_cast<std::size_t>(i) + 1]) {
            return i;
        }
    }
    return -1;
}

void WinGame::SetBonus() {
    CanvasManager* canvas = CanvasManager::instance;
    rr::RectTransform* needle = canvas != nullptr ? canvas->targetBonus.Get() : nullptr;
    const float halfWidth = canvas != nullptr ? HalfBarWidth(*canvas) : 0.0f;
    if (needle == nullptr || halfWidth <= 0.0f) {
        return;
    }
    // With a bar 600 wide and the needle at 90 this is 90 / 300 = 0.3, segment 3 of the fallback
    // bounds.
    const int segment = SegmentAt(needle->anchoredPosition.x / halfWidth);
    // Outside the segments, as at the far right end, the last coefficient and frame stay in force.
    if (segment >= 0) {
        canvas->bonusCoef = canvas->bonusList[static_cast<std::size_t>(segment)];
        for (std::size_t j = 0; j < canvas->bonusFrames.size(); ++j) {
            ShowHide::Set(canvas->bonusFrames[j], static_cast<int>(j) == segment);
        }
    }
    if (rr::Text* offer = canvas->txtAdsCoin.Get()) {
        // A level worth 50 coins with a coefficient of 3 reads "+ 150".
        offer->text = Plus(LevelCoin() * canvas->bonusCoef);
    }
}

void WinGame::animBonusPlus() {
    CanvasManager& canvas = *CanvasManager::instance;
    if (rr::Image* bar = canvas.bonusBar.Get()) {
        bar->SetOpacity(1.0f);
    }
    rr::RectTransform* needle = canvas.targetBonus.Get();
    if (needle == nullptr) {
        return;
    }
    const float halfWidth = HalfBarWidth(canvas);
    // The old sweep is killed before the needle is set back to the left end, or two tweens would
    // drive it at once. The new one goes back and forth without end until it is killed.
    rr::Tweens::Kill(*needle);
    needle->anchoredPosition.x = -halfWidth;
    rr::UiTweens::AnchorPos(*needle, {halfWidth, needle->anchoredPosition.y}, kSweepSeconds)
        .SetEase(rr::Ease::Linear)
        .SetLoops(-1, rr::LoopType::Yoyo);
}

void WinGame::StopNeedle() {
    if (rr::RectTransform* needle = CanvasManager::instance->targetBonus.Get()) {
        rr::Tweens::Kill(*needle);
    }
}

void WinGame::PlayWinEff() {
    CanvasManager& canvas = *CanvasManager::instance;
    for (const rr::Ref<rr::ParticleSystem>& effect : {canvas.winEff1, canvas.winEff2}) {
        if (rr::ParticleSystem* confetti = effect.Get()) {
            confetti->Play();
        }
    }
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->PlayWin();
        MusicsManager::instance->PlayConfenti();
    }
}

void WinGame::OpenWinGame(bool isOpen) {
    CanvasManager& canvas = *CanvasManager::instance;
    if (isOpen) {
        animBonusPlus();
        ShowHide::Set(canvas.btnAddCoin, false);
        ShowHide::Set(canvas.btnAddCoinAds, false);
        // A reveal still waiting from an earlier opening would show the claim buttons too soon, so
        // it is stopped and the delays start over.
        if (mRevealIE) {
            StopCoroutine(mRevealIE);
        }
        mRevealIE = StartCoroutine(EnableAddCoin());
        ShowHide::Set(canvas.groupBtn, false);
        ShowHide::Set(canvas.dialogWin, true);
    } else {
        ShowHide::Set(canvas.btnAddCoin, false);
        ShowHide::Set(canvas.btnAddCoinAds, false);
        ShowHide::Set(canvas.groupBtn, true);
        ShowHide::Set(canvas.dialogWin, false);
    }
    if (rr::Text* coins = canvas.txtAddCoin.Get()) {
        coins->text = Plus(LevelCoin());
    }
    if (isOpen && TaskManager::instance != nullptr) {
        TaskManager::instance->InitTask();
    }
    if (isOpen) {
        canvas.HidePanel();
    }
}

// Shows the ad claim first and the plain one later; the second delay counts from the first button,
// so the plain claim waits for the sum of both.
rr::Routine WinGame::EnableAddCoin() {
    co_await rr::WaitForSeconds(kAdsClaimDelay);
    ShowHide::Set(CanvasManager::instance->btnAddCoinAds, true);
    co_await rr::WaitForSeconds(kPlainClaimDelay);
    ShowHide::Set(CanvasManager::instance->btnAddCoin, true);
    // Cleared at the end so the next OpenWinGame does not try to stop a finished routine.
    mRevealIE = {};
}

void WinGame::NextLevel() {
    StopNeedle();
    if (rr::Image* bar = CanvasManager::instance->bonusBar.Get()) {
        bar->SetOpacity(kDimmedBar);
    }
    StartCoroutine(nextLevel(LevelCoin()));
}

void WinGame::NextLevelAds() {
    StopNeedle();
    CanvasManager& canvas = *CanvasManager::instance;
    // The panel and the loading overlay go up before the ad is requested, since OnBonusAd takes
    // the overlay down when the result comes.
    ShowHide::Set(canvas.hidePanel, true);
    ShowHide::Set(canvas.dialogLoadingAds, true);
    CanvasManager::ShowRewardedVideo("BuyCar", [this](ShowResult result) { OnBonusAd(result); });
}

void WinGame::OnBonusAd(ShowResult result) {
    CanvasManager& canvas = *CanvasManager::instance;
    ShowHide::Set(canvas.dialogLoadingAds, false);
    switch (result) {
    case ShowResult::Finished:
        // Returns with hidePanel still shown; nextLevel hides it once the new level is set up.
        StartCoroutine(nextLevel(LevelCoin() * canvas.bonusCoef));
        return;
    case ShowResult::Skipped:
        // Without a reward the dialog stays open and the sweep starts again from the left end, so
        // the offer can change.
        animBonusPlus();
        break;
    case ShowResult::Failed:
        animBonusPlus();
        canvas.OpenNoInternet(true);
        break;
    }
    ShowHide::Set(canvas.hidePanel, false);
}

// The amount is fixed when the routine starts and paid before the wait; the level and the dialogs
// change after it.
rr::Routine WinGame::nextLevel(int coins) {
    if (GameManager::instance != nullptr) {
        GameManager::instance->AddCoin(coins);
    }
    co_await rr::WaitForSeconds(kNextLevelDelay);
    if (GameManager::instance != nullptr) {
        GameManager::instance->InitLevel();
    }
    CanvasManager& canvas = *CanvasManager::instance;
    canvas.OpenWinGame(false);
    canvas.OpenLoseGame(false);
    ShowHide::Set(canvas.hidePanel, false);
    CanvasManager::SetAds("Gameplay");
}
