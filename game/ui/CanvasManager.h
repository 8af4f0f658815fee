#pragma once

// The one component of the game's canvas: it holds every dialog, overlay, HUD
// button and label, and it is the only place that opens and closes them. It
// plays the loading screen, wires the HUD, keeps the level label and pauses
// play around the dialogs that cover the board.
//
// Design note. The screen controller is a thin owner: the fields below are
// the scene's references, set by the scene assembly, and each operation only
// shows, hides and pauses. The win and lose screens (WinGame, LoseGame), the
// counters (CoinCounter), the settings (SettingManager) and the tutorials are
// their own classes on the canvas or their dialogs; the operations that other
// rooms call come in through the LevelScreens door. Dialogs exist from the
// start and are only shown and hidden. Routines run on the canvas object,
// which is never hidden, so hiding a dialog never cuts a sequence short.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/LevelScreens.h"
#include "game/services/ShowResult.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CollectCoin;
class CollectTicket;
class Tutorial;
class TutorialMinigame;

class CanvasManager : public rr::SceneSingleton<CanvasManager, LevelScreens> {
public:
    inline static CanvasManager* instance = nullptr;

    // The loading screen: the splash, then the bar.
    static constexpr float kSplashSeconds = 4.0f;
    static constexpr float kLoadBarSeconds = 7.0f;
    // The short input block of a win screen or a task's progress.
    static constexpr float kHidePanelSeconds = 2.0f;
    // Canvases this much taller than wide (and more) match the screen width.
    static constexpr float kTallAspect = 2.0f;

    rr::Ref<rr::GameObject> groupBtn;
    rr::Ref<rr::Button> btnReplay;
    rr::Ref<rr::Button> btnAddCoin;
    rr::Ref<rr::Button> btnAddCoinAds;
    rr::Ref<rr::Button> btnSkip;
    // Shows the next drag on the lot in play (free).
    rr::Ref<rr::Button> btnHint;
    rr::Ref<rr::Button> btnSetting;
    rr::Ref<rr::Button> btnAddTicket;
    rr::Ref<rr::Button> btnRetry;
    rr::Ref<rr::Button> btnCancel;
    rr::Ref<rr::Button> btnShop;
    rr::Ref<rr::Button> btnChallenge;
    rr::Ref<rr::Button> btnDaily;
    rr::Ref<rr::Button> btnChest;
    rr::Ref<rr::Button> btnOpenRaceIntro;
    rr::Ref<rr::Button> btnRace;
    rr::Ref<rr::Button> btnMiniGame;
    rr::Ref<rr::Button> btnYes;
    rr::Ref<rr::Button> btnNo;
    rr::Ref<rr::GameObject> background;
    rr::Ref<rr::GameObject> hidePanel;
    rr::Ref<rr::Text> txtCoin;
    rr::Ref<rr::Text> txtAdsCoin;
    rr::Ref<rr::Text> txtTicket;
    rr::Ref<rr::Text> txtAddCoin;
    rr::Ref<rr::Text> txtAddCoinChallenge;
    rr::Ref<rr::GameObject> dialogWin;
    rr::Ref<rr::GameObject> dialogChallengeWin;
    rr::Ref<rr::GameObject> dialogSetting;
    rr::Ref<rr::GameObject> dialogShop;
    rr::Ref<rr::GameObject> dialogChallenge;
    rr::Ref<rr::GameObject> dialogMoreLives;
    rr::Ref<rr::GameObject> background1;
    rr::Ref<rr::GameObject> background2;
    rr::Ref<rr::GameObject> dialogLose;
    rr::Ref<rr::GameObject> dialogLoseChallenge;
    rr::Ref<rr::GameObject> dialogDaily;
    rr::Ref<rr::GameObject> dialogLogin;
    rr::Ref<rr::GameObject> dialogChest;
    rr::Ref<rr::GameObject> dialogLoadAdsFails;
    rr::Ref<rr::GameObject> dialogMiniGame;
    rr::Ref<rr::GameObject> dialogRaceIntro;
    rr::Ref<rr::GameObject> dialogRaceInfor;
    rr::Ref<rr::GameObject> dialogNotice;
    rr::Ref<rr::GameObject> dialogNoInternet;
    rr::Ref<rr::GameObject> dialogLoadingAds;
    rr::Ref<rr::Text> txtLevel;
    rr::Ref<rr::Image> bonusBar;
    rr::Ref<rr::RectTransform> targetBonus;
    std::vector<rr::Ref<CollectCoin>> animCoin; // index 3 is the general origin
    rr::Ref<CollectTicket> animTicket;
    rr::Ref<rr::ParticleSystem> winEff1;
    rr::Ref<rr::ParticleSystem> winEff2;
    rr::Ref<rr::GameObject> loadingDialog;
    rr::Ref<rr::Slider> loadBar;
    rr::Ref<rr::RectTransform> loadCar;
    int bonusCoef = 1;
    rr::Ref<rr::GameObject> frameParent;
    rr::Ref<rr::GameObject> loadingTav;
    std::vector<rr::Ref<rr::GameObject>> bonusFrames; // filled on the first frame
    rr::Ref<rr::GameObject> dialogRacePrize;
    std::array<float, 6> bonusPos{-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f};
    std::array<int, 5> bonusList{2, 3, 5, 3, 2};
    rr::Ref<Tutorial> tutor;
    rr::Ref<TutorialMinigame> tutorMiniGame;

    // Creation: the canvas scaling rule (below kTallAspect, height over
    // width, the canvas matches the screen height; from it on the width), the
    // buttons' actions, the balances.
    void Awake() override;

    void Loading() override;
    // Ends the loading screen at once, as if its bar had run (automation and
    // tests); nothing when it is not running.
    void FinishLoading();
    // Ends the loading screen without building a level (a level shortcut
    // builds its own); nothing when it is not running.
    void StopLoading();
    bool IsLoading() const { return static_cast<bool>(mLoadingIE); }

    void setTextLevel(const std::string& text) override;
    void OpenSetting();
    void CloseSetting();
    void OpenShop();
    void CloseShop() override;
    void OpenLuckyChest();
    void CloseLuckyChest() override;
    void OpenDaily(bool isOpen);
    void OpenLogin(bool isOpen) override;
    void OpenChallenge(bool isOpen);
    void OpenMiniGame(bool isOpen);
    void OpenRaceIntro(bool isOpen);
    void OpenRaceInfor(bool isOpen);
    void OpenNotice(bool isOpen);
    void OpenMoreLives(bool isOpen);
    void OpenRacePrize(bool isOpen);
    void OpenLoadingAds(bool isOpen) override;
    void OpenNoInternet(bool isOpen) override;
    void OpenCheckInternet(bool isOpen) override;
    // The mode button: offline, a running race, or the mode dialog.
    void MiniGameButton();
    // Shows hidePanel and blocks the claims for kHidePanelSeconds.
    void HidePanel();
    void SetHidePanel(bool isShown) override;

    // Win and lose flow (WinGame, LoseGame on this object).
    void PlayWinEff() override;
    void OpenWinGame(bool isOpen) override;
    void OpenLoseGame(bool isOpen) override;
    void OpenLoseChallenge(bool isOpen);
    // The challenge win screen: the prize on offer (the first-win prize, or
    // the coins collected once it is paid) and the ticket while unpaid.
    void OpenWinChallenge(bool isOpen);
    void NextLevel();
    void NextLevelAds();
    void ReplayLevel();
    void AdsReplayLevel();
    void SkipLevel();
    // The hint on the level in play, while it is played.
    void ShowHint();

    // Counters (CoinCounter on this object).
    void AddCoin(int coin) override;
    void AddCoinAnim(int id, int coin) override;
    void AddTicket(int ticket) override;
    void SetTxtCoin(int coin) override;
    void SetTxtTicket(int ticket) override;

    void ShowGroupBtn(bool isShown) override;
    bool IsLoginOpen() const override;
    bool IsRacePrizeOpen() const override;
    void SetLevelButtons(bool replayAndSkip, bool miniGame) override;
    void ShowTutor(rr::GameObject* car) override;
    void StopTutor() override;
    void ShowTutorMiniGame(bool isShown) override;

    // The interstitial opportunity of a placement ("Gameplay", "Shop", …):
    // an interstitial shows when one is loaded and a level has been won.
    static void SetAds(const std::string& placement);
    // A rewarded ad for placement through the ad client; the callback gets
    // Finished, Skipped or Failed a frame or more after the ad closes (Failed
    // at once when no ad is ready).
    static void ShowRewardedVideo(const std::string& placement,
                                  const std::function<void(ShowResult)>& callback);

    // Every dialog and overlay by its field name, for automation.
    std::vector<std::pair<std::string, rr::GameObject*>> Dialogs() const;

private:
    rr::Routine LoadingRoutine();
    rr::Routine EnableHidePanel();
    void EndLoading();
    void WireButtons();
    static void SetPlay(bool isPlay);

    rr::RoutineHandle mLoadingIE;
    rr::TweenHandle mLoadBarTween;
};
