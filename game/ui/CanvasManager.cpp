/*
 * Opens and closes the game's dialogs and runs the loading screen before the level is set up.
 * Awake() wires the buttons to methods that show or hide a dialog and, for many of them, the
 * shared `background`, and that pause or resume play through SetPlay(). Opening one dialog often
 * closes another by the same methods; the closing call hides the background, so the line that
 * shows it for the new dialog must come afterwards. Win, lose and coin work is passed on to
 * WinGame, LoseGame and CoinCounter on the same object.
 */
#include "game/ui/CanvasManager.h"

#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/WidgetActions.h"
#include "game/meta/ChestManager.h"
#include "game/meta/DailyTaskManager.h"
#include "game/meta/ShopManager.h"
#include "game/modes/ChallengeManager.h"
#include "game/modes/RushModeManager.h"
#include "game/services/MaxAdsClient.h"
#include "game/traffic/LevelHint.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/LoseGame.h"
#include "game/ui/ShowHide.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialMinigame.h"
#include "game/ui/WinGame.h"

namespace {

using WidgetActions::OnClick;
using WidgetActions::SetInteractable;

// A label that is not assigned is skipped, so a canvas without it still works.
void SetText(const rr::Ref<rr::Text>& label, int value) {
    if (rr::Text* text = label.Get()) {
        text->text = std::to_string(value);
    }
}

} // namespace

void CanvasManager::Awake() {
    if (auto* canvas = GetComponent<rr::Canvas>()) {
        canvas->MatchByAspect(kTallAspect);
    }
    WireButtons();
    if (DataGame::instance != nullptr) {
        SetTxtCoin(DataGame::instance->GetCurrentCoin());
        SetTxtTicket(DataGame::instance->GetCurrentTicket());
    }
}

// The handlers capture `this`, so the buttons must not be pressed after this component is gone.
void CanvasManager::WireButtons() {
    OnClick(btnReplay, [this] { ReplayLevel(); });
    OnClick(btnAddCoin, [this] { NextLevel(); });
    OnClick(btnAddCoinAds, [this] { NextLevelAds(); });
    OnClick(btnSkip, [this] { SkipLevel(); });
    OnClick(btnHint, [this] { ShowHint(); });
    OnClick(btnSetting, [this] { OpenSetting(); });
    OnClick(btnShop, [this] { OpenShop(); });
    OnClick(btnChest, [this] { OpenLuckyChest(); });
    OnClick(btnDaily, [this] { OpenDaily(true); });
    OnClick(btnChallenge, [this] { OpenChallenge(true); });
    OnClick(btnMiniGame, [this] { MiniGameButton(); });
    // Yes gives up the running race: OpenMiniGame(true) ends it through OpenRaceInfor(false) and
    // shows the background again. No only closes the notice and leaves the race as it is.
    OnClick(btnYes, [this] {
        ShowHide::Set(background, false);
        ShowHide::Set(dialogNotice, false);
        OpenMiniGame(true);
    });
    OnClick(btnNo, [this] {
        ShowHide::Set(background, false);
        ShowHide::Set(dialogNotice, false);
    });
    OnClick(btnRace, [this] { OpenRaceInfor(true); });
    OnClick(btnOpenRaceIntro, [this] { OpenRaceIntro(true); });
}

void CanvasManager::SetPlay(bool isPlay) {
    if (GameManager::instance != nullptr) {
        GameManager::instance->SetIsPlay(isPlay);
    }
}

// A second call restarts the sequence. The handle in `mLoadingIE` marks a load in progress, and
// the old routine is stopped so that two cannot both reach EndLoading().
void CanvasManager::Loading() {
    if (mLoadingIE) {
        StopCoroutine(mLoadingIE);
    }
    mLoadingIE = StartCoroutine(LoadingRoutine());
}

rr::Routine CanvasManager::LoadingRoutine() {
    ShowHide::Set(loadingTav, true);
    co_await rr::WaitForSeconds(kSplashSeconds);
    ShowHide::Set(loadingTav, false);
    ShowHide::Set(loadingDialog, true);
    if (rr::Slider* bar = loadBar.Get()) {
        if (rr::RectTransform* fill = bar->fillRect.Get()) {
            fill->anchoredPosition = {0.0f, 0.0f};
        }
        if (rr::RectTransform* car = loadCar.Get()) {
            // The car runs from edge to edge of the bar, from -200 to 200 for a bar 400 wide. It
            // has the same time and linear ease as the slider, so both arrive together.
            const float halfWidth = bar->GetComponent<rr::RectTransform>()->Size().x * 0.5f;
            rr::Transform& carTransform = car->GetTransform();
            const glm::vec3 start = carTransform.LocalPosition();
            carTransform.SetLocalPosition({-halfWidth, start.y, start.z});
            rr::Tweens::LocalMove(carTransform, {halfWidth, start.y, start.z}, kLoadBarSeconds)
                .SetEase(rr::Ease::Linear);
        }
        mLoadBarTween = rr::UiTweens::SliderValue(*bar, 1.0f, kLoadBarSeconds).SetEase(rr::Ease::Linear);
        co_await mLoadBarTween.WaitForCompletion();
    }
    // Cleared before the level is set up, so that a FinishLoading() call from here on does nothing
    // and EndLoading() is not run twice.
    mLoadingIE = {};
    EndLoading();
}

// Cuts a running load short and goes on as if it had ended by itself. With no load running it must
// do nothing, or the level would be set up again.
void CanvasManager::FinishLoading() {
    if (!mLoadingIE) {
        return;
    }
    StopLoading();
    EndLoading();
}

// Ends the load without setting up a level; FinishLoading() adds that step. Both screens are
// hidden because the routine may be stopped in the splash or in the bar phase.
void CanvasManager::StopLoading() {
    if (!mLoadingIE) {
        return;
    }
    StopCoroutine(mLoadingIE);
    mLoadingIE = {};
    // The tweens are ended by their targets, since stopping the routine ends only the wait for
    // them.
    if (rr::RectTransform* car = loadCar.Get()) {
        rr::Tweens::Kill(car->GetTransform());
    }
    if (rr::Slider* bar = loadBar.Get()) {
        rr::Tweens::Kill(*bar);
        bar->SetValue(1.0f);
    }
    ShowHide::Set(loadingTav, false);
    ShowHide::Set(loadingDialog, false);
}

void CanvasManager::EndLoading() {
    rr::Log::Info("FinishLoading");
    ShowHide::Set(loadingDialog, false);
    if (GameManager::instance != nullptr) {
        GameManager::instance->InitLevel();
    }
    MaxAdsClient::Instance().ToggleBanner(true);
    // Comes after the level is set up, because it pauses play when the login dialog is shown.
    OpenLogin(true);
}

void CanvasManager::SetAds(const std::string& placement) {
    if (DataGame::instance != nullptr) {
        DataGame::instance->SetAds(placement);
    }
}

void CanvasManager::setTextLevel(const std::string& text) {
    if (rr::Text* label = txtLevel.Get()) {
        label->text = text;
    }
}

void CanvasManager::OpenSetting() {
    if (ShowHide::IsShown(dialogSetting)) {
        return;
    }
    SetAds("Challenge");
    ShowHide::Set(dialogSetting, true);
    ShowHide::Set(background, true);
    SetPlay(false);
}

void CanvasManager::CloseSetting() {
    // Without this check a stray call would resume play and hide the background under another open
    // dialog.
    if (!ShowHide::IsShown(dialogSetting)) {
        return;
    }
    ShowHide::Set(dialogSetting, false);
    ShowHide::Set(background, false);
    SetPlay(true);
}

void CanvasManager::OpenShop() {
    SetAds("Shop");
    SetPlay(false);
    ShowHide::Set(dialogShop, true);
    ShowHide::Set(background, true);
    if (ShopManager::instance != nullptr) {
        ShopManager::instance->CheckButton();
    }
}

// Call it only while the shop is showing: it resumes play and hides the shared background in any
// case.
void CanvasManager::CloseShop() {
    SetPlay(true);
    ShowHide::Set(dialogShop, false);
    ShowHide::Set(background, false);
}

void CanvasManager::OpenLuckyChest() {
    SetAds("Chest");
    // The chest pauses play itself when it is shown.
    ShowHide::Set(dialogChest, true);
}

void CanvasManager::CloseLuckyChest() {
    ShowHide::Set(dialogChest, false);
}

// Play and the background are left as they are, on opening and on closing.
void CanvasManager::OpenDaily(bool isOpen) {
    ShowHide::Set(dialogDaily, isOpen);
    if (isOpen) {
        if (DailyTaskManager::instance != nullptr) {
            DailyTaskManager::instance->InitTask();
        }
        SetAds("DailyTask");
    }
}

void CanvasManager::OpenLogin(bool isOpen) {
    // While time is left on the saved countdown the dialog is not due: the call returns with play,
    // buttons and background unchanged. Closing is not held back by it.
    if (isOpen && rr::Preferences::Shared().GetFloat(SavedKeys::DAILY_TIME_LEFT) > 0.0f) {
        return;
    }
    ShowHide::Set(dialogLogin, isOpen);
    SetPlay(!isOpen);
    ShowHide::Set(groupBtn, !isOpen);
    ShowHide::Set(background, isOpen);
}

void CanvasManager::OpenChallenge(bool isOpen) {
    if (isOpen) {
        SetAds("Challenge");
        // Closing the mini-game dialog resumes play and hides the background, so it comes before
        // the lines below that pause play and show the background again.
        OpenMiniGame(false);
    }
    SetPlay(!isOpen);
    ShowHide::Set(background, isOpen);
    ShowHide::Set(dialogChallenge, isOpen);
    if (ChallengeManager* challenges = ChallengeManager::instance) {
        challenges->OpenCondition(false);
        if (isOpen) {
            challenges->Init();
        }
    }
}

void CanvasManager::OpenMiniGame(bool isOpen) {
    SetPlay(!isOpen);
    ShowHide::Set(background, isOpen);
    ShowHide::Set(dialogMiniGame, isOpen);
    if (!isOpen) {
        return;
    }
    TutorialMinigame* hand = tutorMiniGame.Get();
    // An active hand means that its tutorial is still on. Opening the dialog is what it asks for,
    // so the tutorial is recorded as done and the hand stops.
    if (hand != nullptr && hand->GetGameObject().ActiveSelf()) {
        if (DataGame::instance != nullptr) {
            DataGame::instance->SetTutorMinigame(1);
        }
        hand->StopTutor();
    }
    // Opening this dialog also ends a race in progress.
    OpenRaceInfor(false);
}

void CanvasManager::OpenRaceIntro(bool isOpen) {
    SetPlay(!isOpen);
    if (isOpen) {
        // Hides the background on its way, so the line that shows it has to follow.
        OpenMiniGame(false);
    }
    ShowHide::Set(background, isOpen);
    ShowHide::Set(dialogRaceIntro, isOpen);
    if (RushModeManager* race = RushModeManager::instance) {
        race->RotateLight(isOpen);
    }
}

// Closing drops the race and hides its dialog. Opening shows nothing here but the offer for a
// player without hearts; otherwise RushModeManager::LoseHeart() takes over. Without DataGame the
// hearts are not checked.
void CanvasManager::OpenRaceInfor(bool isOpen) {
    RushModeManager* race = RushModeManager::instance;
    if (!isOpen) {
        if (race != nullptr) {
            race->DeleteRace();
        }
        ShowHide::Set(dialogRaceInfor, false);
        return;
    }
    // Without hearts the race cannot start: the more-lives offer instead.
    if (DataGame::instance != nullptr && DataGame::instance->GetCurrentHeart() <= 0) {
        ShowHide::Set(background1, true);
        ShowHide::Set(dialogMoreLives, true);
        return;
    }
    if (race != nullptr) {
        race->LoseHeart();
    }
}

void CanvasManager::OpenNotice(bool isOpen) {
    if (isOpen) {
        OpenRaceIntro(false);
    }
    ShowHide::Set(background, isOpen);
    ShowHide::Set(dialogNotice, isOpen);
}

// Works on `background1`, so closing the offer leaves `background` in place for a dialog beneath
// it.
void CanvasManager::OpenMoreLives(bool isOpen) {
    ShowHide::Set(background1, isOpen);
    ShowHide::Set(dialogMoreLives, isOpen);
}

void CanvasManager::OpenRacePrize(bool isOpen) {
    ShowHide::Set(dialogRacePrize, isOpen);
}

void CanvasManager::OpenLoadingAds(bool isOpen) {
    ShowHide::Set(dialogLoadingAds, isOpen);
}

void CanvasManager::OpenNoInternet(bool isOpen) {
    // The chest's crate is 3-D and would stand over the dialog.
    if (const AnimChest* anim =
            ChestManager::instance != nullptr ? ChestManager::instance->animChest.Get() : nullptr;
        anim != nullptr && anim->crate) {
        if (isOpen && ShowHide::IsShown(anim->crate)) {
            anim->crate->SetActive(false);
        } else if (!isOpen && ShowHide::IsShown(dialogChest)) {
            // The crate comes back only while the chest dialog is still open; otherwise it would
            // stand on the screen without its dialog.
            anim->crate->SetActive(true);
        }
    }
    ShowHide::Set(dialogLoadAdsFails, isOpen);
    ShowHide::Set(background2, isOpen);
}

void CanvasManager::OpenCheckInternet(bool isOpen) {
    // Nothing happens when the dialog is already in the wanted state, so closing it a second time
    // cannot resume play that another dialog has paused.
    if (isOpen == ShowHide::IsShown(dialogNoInternet)) {
        return;
    }
    SetPlay(!isOpen);
    ShowHide::Set(dialogNoInternet, isOpen);
}

void CanvasManager::MiniGameButton() {
    if (!rr::NetworkReachability::IsReachable()) {
        rr::Log::Info("Error. Check internet connection!");
        OpenCheckInternet(true);
        return;
    }
    if (ShowHide::IsShown(dialogRaceInfor)) {
        // With a race showing, the player is asked first. This call hides the background, so it
        // must run before the background is shown for the notice.
        OpenRaceIntro(false);
        ShowHide::Set(background, true);
        ShowHide::Set(dialogNotice, true);
        return;
    }
    OpenMiniGame(true);
}

void CanvasManager::SetHidePanel(bool isShown) {
    ShowHide::Set(hidePanel, isShown);
}

void CanvasManager::HidePanel() {
    StartCoroutine(EnableHidePanel());
}

// Also switches off the two coin buttons while the panel is up, which SetHidePanel() does not do.
// They are switched on again after the wait, whatever their state was before.
rr::Routine CanvasManager::EnableHidePanel() {
    ShowHide::Set(hidePanel, true);
    SetInteractable(btnAddCoin, false);
    SetInteractable(btnAddCoinAds, false);
    co_await rr::WaitForSeconds(kHidePanelSeconds);
    ShowHide::Set(hidePanel, false);
    SetInteractable(btnAddCoin, true);
    SetInteractable(btnAddCoinAds, true);
}

// The calls to WinGame, LoseGame and CoinCounter here and below use the component without a test,
// so all three must sit on the same object as this one.
void CanvasManager::PlayWinEff() {
    GetComponent<WinGame>()->PlayWinEff();
}

void CanvasManager::OpenWinGame(bool isOpen) {
    GetComponent<WinGame>()->OpenWinGame(isOpen);
}

void CanvasManager::OpenLoseGame(bool isOpen) {
    GetComponent<LoseGame>()->OpenLoseGame(isOpen);
}

void CanvasManager::OpenWinChallenge(bool isOpen) {
    ChallengeManager* challenges = ChallengeManager::instance;
    if (challenges != nullptr) {
        challenges->OpenCondition(false);
    }
    ShowHide::Set(groupBtn, !isOpen);
    ShowHide::Set(dialogChallengeWin, isOpen);
    if (challenges == nullptr || DataGame::instance == nullptr) {
        return;
    }
    // A stored reward of 0 means that this challenge has not been paid out: `prize` and the ticket
    // button are offered, otherwise only `levelCoin`. With a `prize` of 50 the unpaid label reads
    // "+ 50".
    const bool unpaid = DataGame::instance->GetChallengeReward(challenges->challengeNum) == 0;
    if (rr::Text* offer = txtAddCoinChallenge.Get()) {
        offer->text = "+ " + std::to_string(unpaid ? challenges->prize : challenges->levelCoin);
    }
    ShowHide::Set(btnAddTicket, unpaid);
}

void CanvasManager::OpenLoseChallenge(bool isOpen) {
    GetComponent<LoseGame>()->OpenLoseChallenge(isOpen);
}

void CanvasManager::NextLevel() {
    GetComponent<WinGame>()->NextLevel();
}

void CanvasManager::NextLevelAds() {
    GetComponent<WinGame>()->NextLevelAds();
}

void CanvasManager::ReplayLevel() {
    GetComponent<LoseGame>()->ReplayLevel();
}

void CanvasManager::AdsReplayLevel() {
    GetComponent<LoseGame>()->AdsReplayLevel();
}

void CanvasManager::SkipLevel() {
    GetComponent<LoseGame>()->SkipLevel();
}

void CanvasManager::ShowHint() {
    GameManager* manager = GameManager::instance;
    // A hint is given only during play; a paused or lost level shows none.
    if (manager == nullptr || !manager->isPlay || manager->isLose || LevelHint::instance == nullptr) {
        return;
    }
    if (rr::GameObject* level = manager->curLevel.Get()) {
        LevelHint::instance->Show(*level);
    }
}

void CanvasManager::AddCoin(int coin) {
    AddCoinAnim(CoinCounter::kGeneralOrigin, coin);
}

void CanvasManager::AddCoinAnim(int id, int coin) {
    GetComponent<CoinCounter>()->AddCoin(id, coin);
}

void CanvasManager::AddTicket(int ticket) {
    GetComponent<CoinCounter>()->AddTicket(ticket);
}

void CanvasManager::SetTxtCoin(int coin) {
    SetText(txtCoin, coin);
}

void CanvasManager::SetTxtTicket(int ticket) {
    SetText(txtTicket, ticket);
}

void CanvasManager::ShowGroupBtn(bool isShown) {
    ShowHide::Set(groupBtn, isShown);
}

bool CanvasManager::IsLoginOpen() const {
    return ShowHide::IsShown(dialogLogin);
}

bool CanvasManager::IsRacePrizeOpen() const {
    return ShowHide::IsShown(dialogRacePrize);
}

void CanvasManager::SetLevelButtons(bool replayAndSkip, bool miniGame) {
    SetInteractable(btnReplay, replayAndSkip);
    SetInteractable(btnSkip, replayAndSkip);
    SetInteractable(btnMiniGame, miniGame);
}

// A null `car` hides the hand. For a new car the old movement is stopped before MoveHand() starts
// the next, so that two do not run at once.
void CanvasManager::ShowTutor(rr::GameObject* car) {
    Tutorial* hand = tutor.Get();
    if (hand == nullptr) {
        return;
    }
    hand->GetGameObject().SetActive(car != nullptr);
    if (car != nullptr) {
        hand->car = car;
        hand->StopTutor();
        hand->MoveHand();
    }
}

void CanvasManager::StopTutor() {
    if (Tutorial* hand = tutor.Get()) {
        hand->StopTutor();
    }
}

// OpenMiniGame() takes an active hand as a tutorial in progress, so hiding it here also keeps that
// method from recording the tutorial as done.
void CanvasManager::ShowTutorMiniGame(bool isShown) {
    TutorialMinigame* hand = tutorMiniGame.Get();
    if (hand == nullptr) {
        return;
    }
    hand->GetGameObject().SetActive(isShown);
    if (isShown) {
        hand->StartTutor();
    }
}

void CanvasManager::ShowRewardedVideo(const std::string& placement,
                                      const std::function<void(ShowResult)>& callback) {
    MaxAdsClient::Instance().ShowRewardedVideo(placement, callback);
}

// Pairs each name with the object its field refers to at the time of the call. An unassigned field
// gives null, so callers must test for it. A new dialog needs a row in this table to be listed.
std::vector<std::pair<std::string, rr::GameObject*>> CanvasManager::Dialogs() const {
    const std::pair<const char*, const rr::Ref<rr::GameObject>*> fields[] = {
        {"dialogWin", &dialogWin},
        {"dialogChallengeWin", &dialogChallengeWin},
        {"dialogSetting", &dialogSetting},
        {"dialogShop", &dialogShop},
        {"dialogChallenge", &dialogChallenge},
        {"dialogMoreLives", &dialogMoreLives},
        {"dialogLose", &dialogLose},
        {"dialogLoseChallenge", &dialogLoseChallenge},
        {"dialogDaily", &dialogDaily},
        {"dialogLogin", &dialogLogin},
        {"dialogChest", &dialogChest},
        {"dialogLoadAdsFails", &dialogLoadAdsFails},
        {"dialogMiniGame", &dialogMiniGame},
        {"dialogRaceIntro", &dialogRaceIntro},
        {"dialogRaceInfor", &dialogRaceInfor},
        {"dialogNotice", &dialogNotice},
        {"dialogNoInternet", &dialogNoInternet},
        {"dialogLoadingAds", &dialogLoadingAds},
        {"dialogRacePrize", &dialogRacePrize},
        {"loadingTav", &loadingTav},
        {"loadingDialog", &loadingDialog},
        {"hidePanel", &hidePanel},
    };
    std::vector<std::pair<std::string, rr::GameObject*>> found;
    for (const auto& [name, field] : fields) {
        found.emplace_back(name, field->Get());
    }
    return found;
}
