/*
 * Runs the real game canvas over the level scene and checks, after each press or call, what is
 * visible and whether the game is in play. StartLoading builds the scene and runs one frame;
 * StartPlaying goes on from there to a built level with the login calendar closed. The tests then
 * invoke button listeners or call the canvas directly and read Shown, the manager's isPlay and the
 * saved preferences. Values that outlive a test, such as the screen size and
 * DataGame::CURRENT_LEVEL, are put back by the tests that change them.
 */
#include "game/ui/CanvasManager.h"

#include "engine/ui/Canvas.h"
#include "game/ui/SettingManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialMinigame.h"
#include "tests/game/ui/ScreensFixture.h"

namespace {

TEST_F(ScreensTest, TheFirstLevelIsBuiltElevenSecondsAfterTheFirstFrame) {
    StartLoading();
    EXPECT_TRUE(Shown(screens->loadingTav));
    EXPECT_FALSE(manager->curLevel);
    Advance(CanvasManager::kSplashSeconds);
    EXPECT_FALSE(Shown(screens->loadingTav));
    EXPECT_TRUE(Shown(screens->loadingDialog));
    // The bar runs for seven seconds after the splash: 3.5 s in, it reads 0.5; at 6.9 s there is
    // no level yet, and at 7.1 s there is one. The last two steps bracket the end, so a bar that
    // is more than about 0.1 s longer or shorter fails here.
    Advance(3.5);
    EXPECT_NEAR(screens->loadBar->Value(), 0.5f, 0.01f);
    Advance(3.4);
    EXPECT_FALSE(manager->curLevel) << "no level before the bar has run";
    Advance(0.2);
    EXPECT_TRUE(manager->curLevel);
    EXPECT_FALSE(Shown(screens->loadingDialog));
    EXPECT_EQ(TextOf(screens->txtLevel), "Level 0");
}

struct ScaleCase {
    int width;
    int height;
    float match; // 1: by height, 0: by width
};

class CanvasScaleTest : public ScreensTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ShortScreensMatchTheHeightAndTallOnesTheWidth) {
    // The size is static and shared by the whole test program, so it is kept here for the last
    // line to restore.
    const int width = rr::Screen::Width();
    const int height = rr::Screen::Height();
    // Must come before StartLoading, which builds the canvas and runs the single frame this test
    // gives it to choose its match.
    rr::Screen::SetSize(GetParam().width, GetParam().height);
    StartLoading();
    // EXPECT lets the function go on after a mismatch, so the size is still restored; an ASSERT
    // here would leave it changed for later tests.
    EXPECT_EQ(screens->GetComponent<rr::Canvas>()->matchWidthOrHeight, GetParam().match);
    rr::Screen::SetSize(width, height);
}

// The first two sizes share one shape, height over width 1.78, and must give the same match
// although one has half the pixels. The other two are 2.0 and 2.22, so the switch to width lies
// above 1.78 and no higher than 2.0.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 1.0f}, ScaleCase{540, 960, 1.0f},
                                           ScaleCase{1080, 2160, 0.0f}, ScaleCase{1080, 2400, 0.0f}));

// One dialog of the HUD: the button that opens it, whether it holds play,
// and how the player closes it.
struct DialogCase {
    const char* name;
    // A pointer to a member, not to an object: the cases are made when no canvas exists yet, and
    // the test resolves them against its own screens.
    rr::Ref<rr::Button> CanvasManager::*opener;
    rr::Ref<rr::GameObject> CanvasManager::*dialog;
    bool pauses;
    // Whether screens->background is expected to show along with the dialog.
    bool sharedBackdrop;
};

class HudDialogTest : public ScreensTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(HudDialogTest, OpensFromItsButtonPausesAsItShouldAndClosesWithItsCloseControl) {
    StartPlaying();
    const DialogCase& dialog = GetParam();
    (screens->*dialog.opener)->onClick.Invoke();
    loop->RunFrames(1);
    EXPECT_TRUE(Shown(screens->*dialog.dialog));
    EXPECT_EQ(manager->isPlay, !dialog.pauses);
    EXPECT_EQ(Shown(screens->background), dialog.sharedBackdrop);
    // The kit's dialogs are searched by path, so renaming Panel or btnClose breaks every case
    // here.
    rr::Transform* close = (screens->*dialog.dialog)->GetTransform().Find("Panel/btnClose");
    ASSERT_NE(close, nullptr);
    close->GetGameObject().GetComponent<rr::Button>()->onClick.Invoke();
    // No frame runs between the press and these checks: the listener itself has to hide the
    // dialog, restore play and drop the backdrop.
    EXPECT_FALSE(Shown(screens->*dialog.dialog));
    EXPECT_TRUE(manager->isPlay);
    EXPECT_FALSE(Shown(screens->background));
}

// The name field becomes the end of each test's name, so it has to be unique and free of spaces.
// Daily is the one case that leaves the game running; chest pauses it but does not use the shared
// backdrop.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudDialogTest,
    ::testing::Values(
        DialogCase{"settings", &CanvasManager::btnSetting, &CanvasManager::dialogSetting, true, true},
        DialogCase{"shop", &CanvasManager::btnShop, &CanvasManager::dialogShop, true, true},
        DialogCase{"chest", &CanvasManager::btnChest, &CanvasManager::dialogChest, true, false},
        DialogCase{"daily", &CanvasManager::btnDaily, &CanvasManager::dialogDaily, false, false},
        DialogCase{"mode", &CanvasManager::btnMiniGame, &CanvasManager::dialogMiniGame, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, SettingsOpenOnceAndCloseOnlyWhenOpen) {
    StartPlaying();
    screens->CloseSetting();
    EXPECT_TRUE(manager->isPlay);
    // Play is switched off by hand first, so that a CloseSetting which resumed it without an open
    // dialog would show.
    manager->SetIsPlay(false);
    screens->CloseSetting();
    EXPECT_FALSE(manager->isPlay) << "closing a closed dialog does not resume play";
    manager->SetIsPlay(true);
    screens->OpenSetting();
    // Play is switched back on while the dialog is still open; if the second OpenSetting ran its
    // opening steps again, it would pause the game and fail the check.
    manager->SetIsPlay(true);
    screens->OpenSetting();
    EXPECT_TRUE(manager->isPlay) << "a second open does nothing";
}

TEST_F(ScreensTest, TheLoginCalendarWaitsForItsTimer) {
    StartPlaying();
    // Time left on the calendar's timer, 12.5 here, turns the open call into no change at all:
    // play goes on and the HUD buttons stay. Zero lets the same call through.
    prefs.SetFloat("DailyTimeLeft_", 12.5f);
    screens->OpenLogin(true);
    EXPECT_FALSE(Shown(screens->dialogLogin));
    EXPECT_TRUE(manager->isPlay);
    EXPECT_TRUE(Shown(screens->groupBtn));

    prefs.SetFloat("DailyTimeLeft_", 0.0f);
    screens->OpenLogin(true);
    EXPECT_TRUE(Shown(screens->dialogLogin));
    EXPECT_FALSE(manager->isPlay);
    EXPECT_FALSE(Shown(screens->groupBtn));
    manager->InitLevel();
    EXPECT_FALSE(manager->isPlay) << "a level start leaves play to the open calendar";
}

TEST_F(ScreensTest, OfflineTheLevelStartAndTheModeButtonOpenOnlyTheNoConnectionDialog) {
    StartPlaying();
    // The fixture switches the network on for each test and removes the override when the test
    // ends, so nothing is restored here.
    rr::NetworkReachability::SetOverride(false);
    manager->InitLevel();
    EXPECT_TRUE(Shown(screens->dialogNoInternet));
    EXPECT_FALSE(manager->isPlay);
    screens->MiniGameButton();
    EXPECT_FALSE(Shown(screens->dialogMiniGame));
    screens->OpenCheckInternet(false);
    EXPECT_TRUE(manager->isPlay);
    screens->OpenCheckInternet(false);
    EXPECT_TRUE(manager->isPlay) << "closing it while hidden changes nothing";
}

TEST_F(ScreensTest, WithARaceRunningTheModeButtonAsksFirstAndYesOpensTheModeDialog) {
    StartPlaying();
    // The race is stood in for by its info dialog alone: having it active is enough for the mode
    // button to ask first.
    screens->dialogRaceInfor->SetActive(true);
    screens->MiniGameButton();
    EXPECT_TRUE(Shown(screens->dialogNotice));
    EXPECT_FALSE(Shown(screens->dialogMiniGame));
    screens->btnYes->onClick.Invoke();
    EXPECT_FALSE(Shown(screens->dialogNotice));
    EXPECT_TRUE(Shown(screens->dialogMiniGame));
    EXPECT_FALSE(Shown(screens->dialogRaceInfor)) << "opening the mode dialog ends the race";
}

TEST_F(ScreensTest, TheRaceWithoutHeartsOffersMoreLivesAndBlocksNothing) {
    StartPlaying();
    data->SetCurrentHeart(0);
    screens->btnRace->onClick.Invoke();
    EXPECT_TRUE(Shown(screens->dialogMoreLives));
    // This dialog comes with background1, not with the backdrop that the settings and the shop
    // share.
    EXPECT_TRUE(Shown(screens->background1));
    EXPECT_FALSE(Shown(screens->hidePanel));
}

TEST_F(ScreensTest, TheChallengeListFromTheModeDialogKeepsPlayPausedAndTheBackdrop) {
    StartPlaying();
    screens->OpenMiniGame(true);
    // Closing the mode dialog by itself resumes play and hides the backdrop, as the "mode" case
    // above checks. Moving on to the challenge list closes it too, yet must do neither.
    screens->btnChallenge->onClick.Invoke();
    EXPECT_FALSE(Shown(screens->dialogMiniGame));
    EXPECT_TRUE(Shown(screens->dialogChallenge));
    EXPECT_TRUE(Shown(screens->background));
    EXPECT_FALSE(manager->isPlay);
}

TEST_F(ScreensTest, TheHandShowsOnTheFirstLevelUntilADragAndTheModeHandFromLevelFive) {
    StartPlaying();
    EXPECT_TRUE(screens->tutor->isTutor);
    screens->StopTutor();
    EXPECT_FALSE(screens->tutor->hand->ActiveSelf());
    manager->InitLevel();
    EXPECT_TRUE(screens->tutor->isTutor) << "a replay of the first level shows it again";

    // Level 4 lies between the two tutorials: the first hand is gone, the mode hand has not come,
    // and the mode button cannot be pressed. Level 5 is the first to unlock it.
    DataGame::CURRENT_LEVEL = 4;
    manager->InitLevel();
    EXPECT_FALSE(Shown(screens->tutor->GetGameObject()));
    EXPECT_FALSE(Shown(screens->tutorMiniGame->GetGameObject()));
    EXPECT_FALSE(screens->btnMiniGame->interactable);

    DataGame::CURRENT_LEVEL = 5;
    manager->InitLevel();
    Advance(0.1);
    EXPECT_TRUE(Shown(screens->tutorMiniGame->GetGameObject()));
    EXPECT_TRUE(screens->btnMiniGame->interactable);
    EXPECT_FALSE(manager->isPlay) << "the mode hand holds play";
    screens->MiniGameButton();
    // The press itself records that the hand was seen, which keeps it away at the later InitLevel.
    EXPECT_EQ(prefs.GetInt("TUTOR_MINIGAME"), 1);
    EXPECT_FALSE(Shown(screens->tutorMiniGame->GetGameObject()));
    // The mode dialog is closed first, so that play at the end depends on the hand and not on an
    // open dialog.
    screens->OpenMiniGame(false);
    manager->InitLevel();
    EXPECT_FALSE(Shown(screens->tutorMiniGame->GetGameObject())) << "seen once, never again";
    EXPECT_TRUE(manager->isPlay);
    // Static, so it would carry over into the next test.
    DataGame::CURRENT_LEVEL = 0;
}

TEST_F(ScreensTest, TheHandPressesOnTheFirstCarAsItShows) {
    StartPlaying();
    Advance(0.2);
    rr::GameObject& car = manager->cars->GetTransform().GetChild(0).GetGameObject();
    // The car stands in the world and the hand on the canvas, so the car's position goes through
    // the main camera before the two are compared, to half a pixel.
    const glm::vec3 onScreen = rr::Camera::Main()->WorldToScreenPoint(car.GetTransform().Position());
    const glm::vec3 hand = screens->tutor->hand->GetTransform().Position();
    EXPECT_NEAR(hand.x, onScreen.x, 0.5f);
    EXPECT_NEAR(hand.y, onScreen.y, 0.5f);
}

TEST_F(ScreensTest, TheVolumeSliderShowsAndSavesTheSoundAndTheVibrationSwitchKeepsItsState) {
    StartPlaying();
    screens->OpenSetting();
    loop->RunFrames(1);
    SettingManager& settings = *screens->dialogSetting->GetComponent<SettingManager>();
    EXPECT_FLOAT_EQ(settings.volumeBar->Value(), 1.0f) << "no saved volume reads as full";
    // Setting the value on the slider is enough to save it: no close or confirm is needed before
    // the preference reads 0.3.
    settings.volumeBar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Sound"), 0.3f);
    EXPECT_FLOAT_EQ(settings.GetVolume(), 0.3f);
    // Two presses bring the switch back to where it began, on, and the pair of icons must agree
    // with it: one shown, the other hidden.
    settings.btnVibrate->onClick.Invoke();
    settings.btnVibrate->onClick.Invoke();
    EXPECT_TRUE(settings.GetVibrate());
    EXPECT_TRUE(settings.vibrate->ActiveSelf());
    EXPECT_FALSE(settings.notVibrate->ActiveSelf());
    // The settings have a second way to close besides btnClose, and it must resume play as well.
    settings.backgroundClose->onClick.Invoke();
    EXPECT_FALSE(Shown(screens->dialogSetting));
    EXPECT_TRUE(manager->isPlay);
}

} // namespace
