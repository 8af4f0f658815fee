/*
 * Drives GameManager through whole level cycles in the fixture's small scene: choosing a template
 * from the saved level, counting cars out, waiting for the win, replacing the level, and dressing
 * and framing the lot. Start runs the first frame, which builds the first level; a test then
 * changes saved keys or manager fields and calls InitLevel or InitEnvi itself, or lets Advance run
 * the game clock. What was built is recognised by the "Id" marker child, and what was saved by the
 * preference keys. The catalogue has 71 templates, indices 0 to 70, so an index of 71 means the
 * last one has just been won.
 */
#include "game/core/GameManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Screen.h"
#include "game/audio/MusicsManager.h"
#include "game/core/LotSize.h"
#include "tests/game/core/LevelFlowFixture.h"

#include <cmath>

namespace {

// ----- Choosing the level -----

TEST_F(LevelFlowTest, FirstFrameBuildsTheTemplateOfTheSavedLevel) {
    Start();
    EXPECT_EQ(GameManager::instance, manager);
    EXPECT_EQ(manager->mode, GameManager::Mode::DEFAULT);
    EXPECT_EQ(manager->level, 0);
    EXPECT_EQ(BuiltId(), 0);
    EXPECT_TRUE(manager->isPlay);
    EXPECT_FALSE(manager->isLose);
    EXPECT_EQ(loop->GetScene().Find("Level/Cars/1"),
              &manager->cars->GetTransform().GetChild(1).GetGameObject());
}

TEST_F(LevelFlowTest, SavedLevelPastTheTemplatesWrapsWhileTheIndexStaysBelowTheEnd) {
    Start();
    // Set after the start, so only the InitLevel below sees it. An index of 4 is below the end of
    // the catalogue, which selects the plain wrap, 75 mod 71 = 4, instead of a random draw.
    prefs.SetInt("LEVEL", 75);
    manager->level = 4;
    manager->InitLevel();
    EXPECT_EQ(manager->level, 4);
    EXPECT_EQ(BuiltId(), 4);
}

TEST_F(LevelFlowTest, AfterWinningTheLastTemplateOneRandomLevelThenTheOrderResumes) {
    prefs.SetInt("LEVEL", 70);
    Start();
    ASSERT_EQ(BuiltId(), 70);
    AllCarsOut();
    // The win takes effect three seconds after the last car; the extra tenth leaves room for the
    // frame that completes it.
    Advance(3.1);
    ASSERT_EQ(Saved(), 71);
    ASSERT_EQ(manager->level, GameManager::MAX_LEVEL);

    // The draw is (saved + r) mod 71 with r from the game's random source.
    rr::Random::InitState(99);
    const int r = rr::Random::Range(0, GameManager::MAX_LEVEL);
    // Seeding again rewinds the source, so InitLevel draws the same r that was just peeked at.
    // This holds as long as its draw is the first one after the seeding. Here 71 mod 71 is 0, so
    // the template is r itself.
    rr::Random::InitState(99);
    manager->InitLevel();
    EXPECT_EQ(manager->level, (71 + r) % 71);
    EXPECT_EQ(BuiltId(), (71 + r) % 71);

    // Replayed or simply restarted: back to the saved level, no draw.
    manager->InitLevel();
    // The drawn index is below 71, so this second start takes the wrap path and lands on template
    // 0.
    EXPECT_EQ(manager->level, 71 % 71);

    // Won: the saved level moves on by one and the order continues from it.
    AllCarsOut();
    Advance(3.1);
    EXPECT_EQ(Saved(), 72);
    manager->InitLevel();
    // 72 mod 71 = 1, the template after the one just won.
    EXPECT_EQ(manager->level, 1);
}

TEST_F(LevelFlowTest, WinningARandomPickOfTheLastTemplateDrawsAgain) {
    Start();
    prefs.SetInt("LEVEL", 140); // 140 mod 71 = 69
    // Puts the manager in the state left by winning template 70, so the next start draws.
    manager->level = GameManager::MAX_LEVEL;
    // Find a seed whose draw lands on template 70.
    std::uint32_t seed = 0;
    // 140 mod 71 is 69, so the loop looks for a seed whose first draw is 1, giving 70. It has no
    // upper bound and ends at the first such seed.
    for (;; ++seed) {
        rr::Random::InitState(seed);
        if ((140 + rr::Random::Range(0, GameManager::MAX_LEVEL)) % 71 == 70) {
            break;
        }
    }
    rr::Random::InitState(seed);
    manager->InitLevel();
    ASSERT_EQ(manager->level, 70);
    AllCarsOut();
    Advance(3.1);
    // Winning index 70 moves it to 71 again even though it was reached by a draw, and that is what
    // causes the second draw.
    ASSERT_EQ(manager->level, 71);
    rr::Random::InitState(seed + 1);
    const int r = rr::Random::Range(0, GameManager::MAX_LEVEL);
    rr::Random::InitState(seed + 1);
    manager->InitLevel();
    // Uses 141 because the win has raised the saved level from 140 by one.
    EXPECT_EQ(manager->level, (141 + r) % 71);
}

// ----- Counting cars and winning -----

TEST_F(LevelFlowTest, TheLastCarOutStartsTheWinWhichRaisesTheLevelAfterThreeSeconds) {
    prefs.SetInt("LEVEL", 5);
    Start();
    Advance(2.0);
    // The default level has two cars, so the first one out must leave the win untouched and the
    // second must start it.
    manager->CarOut();
    EXPECT_EQ(manager->countCars, 1);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::None);
    manager->CarOut();
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Waiting);
    const int timeAtWin = manager->time;
    EXPECT_EQ(timeAtWin, 2);

    // Stops just short of the three seconds; the 0.15 further down brings the total to 3.05 and
    // crosses them.
    Advance(2.9);
    EXPECT_EQ(Saved(), 5);
    EXPECT_EQ(manager->time, timeAtWin) << "the win stops the level timer";
    Advance(0.15);
    EXPECT_EQ(Saved(), 6);
    EXPECT_EQ(DataGame::CURRENT_LEVEL, 6);
    EXPECT_EQ(manager->level, 6);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Done);
}

// A save holding the int limit once wrapped negative on the next win.
TEST_F(LevelFlowTest, ASavedLevelAtTheIntLimitIsMendedAndAWinAtTheCeilingStaysThere) {
    prefs.SetInt("LEVEL", 2147483647);
    // Has to exist before Start, because the save is mended and the warning logged during the
    // first frame.
    rr::LogCapture log;
    Start();
    EXPECT_EQ(Saved(), DataGame::kLevelCeiling);
    EXPECT_EQ(manager->level, DataGame::kLevelCeiling % GameManager::MAX_LEVEL);
    EXPECT_EQ(log.Lines().size(), 1u) << "one warning line for the mended save";
    AllCarsOut();
    Advance(3.1);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Done);
    // Adding one at the ceiling would push the save past its limit, so the win completes but the
    // number stays.
    EXPECT_EQ(Saved(), DataGame::kLevelCeiling);
    EXPECT_EQ(DataGame::CURRENT_LEVEL, DataGame::kLevelCeiling);
}

TEST_F(LevelFlowTest, ADialogOpenDuringTheWinPauseHoldsTheWinBack) {
    Start();
    AllCarsOut();
    Advance(1.0);
    manager->SetIsPlay(false);
    // One second plus five is well past the three-second pause, yet nothing may be saved while
    // play is off.
    Advance(5.0);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Waiting);
    manager->SetIsPlay(true);
    // A single frame is enough, so the pause ran out behind the dialog and only its completion was
    // held back. A wait that froze with the dialog would still need two seconds here.
    loop->RunFrames(1);
    EXPECT_EQ(Saved(), 1);
}

TEST_F(LevelFlowTest, ALossBlocksTheWinButTheLastCarStillCounts) {
    Start();
    // Set before the cars leave, so that the last CarOut meets a level that is already lost.
    manager->SetIsLose(true);
    AllCarsOut();
    EXPECT_EQ(manager->countCars, 2);
    Advance(4.0);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::None);
    EXPECT_EQ(Saved(), 0);
    // A direct call is refused too, so the loss is not merely checked on the way through CarOut.
    manager->CheckWin();
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::None);
}

TEST_F(LevelFlowTest, ALevelWithoutCarsWinsOnlyThroughCheckWin) {
    Start({MakeLevel(0, TinyLevel().Cars(0))});
    Advance(4.0);
    // Zero cars out of zero already match, but the count is not polled each frame: without a
    // CarOut nothing asks the question until CheckWin does.
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::None);
    manager->CheckWin();
    Advance(3.05);
    EXPECT_EQ(Saved(), 1);
}

TEST_F(LevelFlowTest, AChallengeWinDoesNotRaiseTheSavedLevel) {
    Start();
    manager->mode = GameManager::Mode::CHALLENGE;
    // Built directly, since InitLevel leaves challenge mode alone. The fixture's challenge holds
    // one car, so a single CarOut wins it.
    ASSERT_TRUE(manager->BuildLevel(pool->GetChallenge(0)));
    EXPECT_EQ(BuiltId(), 100);
    manager->CarOut();
    Advance(3.1);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Done);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(manager->level, 0);
    // A level start in challenge mode is the challenge controller's to make.
    manager->InitLevel();
    EXPECT_EQ(BuiltId(), 100);
}

TEST_F(LevelFlowTest, ANewLevelResetsThePotTheTimerAndThePendingWin) {
    Start();
    manager->AddCarCoin(3);
    manager->AddCarCoin(4);
    EXPECT_EQ(manager->GetLevelCoin(), 7);
    // The timer shows whole seconds, so 2.5 seconds read as 2.
    Advance(2.5);
    EXPECT_EQ(manager->time, 2);
    AllCarsOut();
    // Comes after the cars, because a loss set first would have kept the win from starting and
    // left nothing pending for InitLevel to drop.
    manager->SetIsLose(true);
    manager->InitLevel();
    EXPECT_EQ(manager->levelCoin, 0);
    EXPECT_EQ(manager->countCars, 0);
    EXPECT_FALSE(manager->isLose);
    EXPECT_EQ(manager->time, 0);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::None);
    // Longer than the three-second pause, so a win surviving from the replaced level would show in
    // the save. The timer reads 4 because it started again at 0.
    Advance(4.0);
    EXPECT_EQ(Saved(), 0) << "the win of the replaced level is dropped";
    EXPECT_EQ(manager->time, 4);
}

// ----- Building and replacing -----

TEST_F(LevelFlowTest, TheLevelIsARootObjectNamedLevelAndReplacesThePreviousOneAtOnce) {
    Start({MakeLevel(0, TinyLevel().Cars(3).At({2.0f, 0.0f, 1.0f}, 90.0f)), MakeLevel(1)});
    // A Ref turns false once its object is destroyed, while the raw pointer below is good only as
    // long as the first level lives.
    const rr::Ref<rr::GameObject> firstRef = manager->curLevel;
    rr::GameObject* first = firstRef.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Path(), "Level");
    EXPECT_EQ(manager->totalCars, 3);
    EXPECT_EQ(manager->map->Name(), "3x3");
    EXPECT_NEAR(first->GetTransform().Position().x, 2.0f, 1e-5f) << "the template's own pose";
    EXPECT_NEAR(first->GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    prefs.SetInt("LEVEL", 1);
    manager->InitLevel();
    rr::GameObject* found = loop->GetScene().Find("Level/Cars/1");
    ASSERT_NE(found, nullptr);
    // Looked up before another frame runs. The path must already lead to the new level, even if
    // the old one is still waiting to be destroyed.
    EXPECT_EQ(found->Parent(), manager->cars.Get()) << "the replaced level is not found by path";
    // The old level had three cars and the new one has two, so finding a car 2 would mean the
    // lookup still reached the old level.
    EXPECT_EQ(loop->GetScene().Find("Level/Cars/2"), nullptr);
    loop->RunFrames(1);
    EXPECT_FALSE(firstRef) << "the previous level is destroyed";
}

TEST_F(LevelFlowTest, ATemplateWithoutMapOrCarsIsRefused) {
    rr::TemplateNode bare("bare");
    bare.AddChild("3x3");
    // Build rather than Start, so that the log capture is in place before the first frame tries
    // the template, which has a map but no "Cars".
    Build({rr::Template(std::move(bare))});
    rr::LogCapture log;
    loop->RunFrames(1);
    EXPECT_FALSE(manager->curLevel);
    EXPECT_TRUE(log.Contains("'bare'"));
    Advance(2.0);
    EXPECT_EQ(manager->time, 0) << "no timer for a level that was not built";
}

TEST_F(LevelFlowTest, SetCarsCollideMakesEveryCarSolidAndHidesItsCenter) {
    Start();
    manager->SetCarsCollide();
    for (const auto& car : manager->cars->Children()) {
        // The fixture creates each car's collider as a trigger, so this shows a real change.
        EXPECT_FALSE(car->GetComponent<rr::BoxCollider>()->isTrigger);
        EXPECT_FALSE(car->GetTransform().Find("Center")->GetGameObject().ActiveSelf());
    }
}

// ----- Decorations -----

TEST_F(LevelFlowTest, DecorationsReplaceTheAnchorInPlaceWithTheMapsRotation) {
    Start({MakeLevel(0, TinyLevel().Map("4x8").At({5.0f, 0.0f, 0.0f}, 90.0f))});
    rr::GameObject* envi = manager->GetEnvi();
    ASSERT_NE(envi, nullptr);
    EXPECT_EQ(envi->Name(), "Decorations");
    EXPECT_EQ(envi->Parent(), manager->GetMap());
    EXPECT_NE(envi->GetTransform().Find("Skin 0"), nullptr);
    // The anchor sat at local (1, 0, 2) of a level turned 90° at x = 5.
    const glm::vec3 position = envi->GetTransform().Position();
    // A 90° turn about y takes (x, z) to (z, -x), so the anchor's (1, 2) becomes (2, -1); adding
    // the level's x of 5 gives (7, -1).
    EXPECT_NEAR(position.x, 7.0f, 1e-4f);
    EXPECT_NEAR(position.z, -1.0f, 1e-4f);
    EXPECT_NEAR(envi->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(manager->eventDeco.Get(), &envi->GetTransform().Find("Event")->GetGameObject());
    EXPECT_EQ(manager->map->GetTransform().ChildCount(), 1u) << "the anchor is gone";
}

TEST_F(LevelFlowTest, ChoosingAnotherEnvironmentMidLevelSwapsInPlace) {
    Start({MakeLevel(0, TinyLevel().Map("5x6"))});
    const glm::vec3 before = manager->GetEnvi()->GetTransform().Position();
    prefs.SetInt("ENVI", 2);
    manager->InitEnvi();
    // The second call replaces what the first one placed. The decorations must keep the same
    // position however often they are swapped, and the path must lead to the newest set.
    manager->InitEnvi();
    rr::GameObject* envi = manager->GetEnvi();
    EXPECT_NE(envi->GetTransform().Find("Skin 2"), nullptr);
    EXPECT_EQ(envi->GetTransform().Position(), before);
    EXPECT_EQ(loop->GetScene().Find("Level/5x6/Decorations"), envi);
    // The count is taken after a frame, when the anchor and the replaced decorations have been
    // removed from the map.
    loop->RunFrames(1);
    EXPECT_EQ(manager->map->GetTransform().ChildCount(), 1u);
}

// The two flags are the expected active states of the first and second child of "Event". The
// fixture creates the first inactive and the second active.
struct SeasonCase {
    int saved;
    bool halloween;
    bool later;
};

class SeasonTest : public LevelFlowTest, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(SeasonTest, TheSavedSeasonActivatesItsEventChildAndDeactivatesNothing) {
    Start();
    prefs.SetInt("EVENT_DECORATION", GetParam().saved);
    // Places fresh decorations under the season just saved, so each case starts from the
    // template's own states.
    manager->InitEnvi();
    const rr::Transform& event = manager->eventDeco->GetTransform();
    EXPECT_EQ(event.GetChild(0).GetGameObject().ActiveSelf(), GetParam().halloween);
    EXPECT_EQ(event.GetChild(1).GetGameObject().ActiveSelf(), GetParam().later);
}

// Only 1 switches the first child on, and the second stays on beside it because nothing is ever
// switched off. The values 3 and -1 stand for saves outside the known seasons and must change
// nothing.
INSTANTIATE_TEST_SUITE_P(Seasons, SeasonTest,
                         ::testing::Values(SeasonCase{0, false, true}, SeasonCase{1, true, true},
                                           SeasonCase{2, false, true}, SeasonCase{3, false, true},
                                           SeasonCase{-1, false, true}));

TEST_F(LevelFlowTest, ALotWithoutDecorationsStillPlays) {
    // The fixture makes no decorations for this lot, although its map still has the anchor.
    Start({MakeLevel(0, TinyLevel().Map("6x6"))});
    EXPECT_TRUE(manager->curLevel);
    EXPECT_EQ(manager->GetEnvi(), nullptr);
    EXPECT_FALSE(manager->eventDeco);
}

// ----- Camera and skins -----

TEST(GameManagerCameraTest, OffsetsByTemplateIndex) {
    const float expected[] = {10, 4, 7, 12, 10, 5, -3, 10};
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(GameManager::CameraOffset(level), expected[level]) << level;
    }
    // Just outside and far outside the table on both sides: such an index gives no offset.
    for (int level : {-1, -100, 8, 70}) {
        EXPECT_EQ(GameManager::CameraOffset(level), 0.0f) << level;
    }
}

TEST_F(LevelFlowTest, SetCameraMovesAlongTheCamerasForwardAxisAndALevelStartMovesItBack) {
    Start();
    rr::Transform& camera = rr::Camera::Main()->GetTransform();
    // The pose the camera had before the first level was framed, as set by the fixture. Framing
    // starts from it each time.
    EXPECT_EQ(GameManager::cameraPos, glm::vec3(0.0f, 20.0f, 0.0f));
    const glm::vec3 framed = camera.Position();
    manager->level = 6;
    manager->SetCamera();
    EXPECT_NEAR(camera.Position().y, framed.y + 3.0f, 1e-4f) << "looking down, -3 forward is 3 up";
    // Index 8 has offset 0, so the camera keeps the height gained before. SetCamera moves it from
    // where it stands and does not place it anew.
    manager->level = 8;
    manager->SetCamera();
    EXPECT_NEAR(camera.Position().y, framed.y + 3.0f, 1e-4f);
    manager->InitLevel();
    EXPECT_EQ(camera.Position(), framed) << "every start frames its lot from the first frame's pose";
}

struct FramingCase {
    const char* lot;
    float scale;
    int width;
    int height;
};

class LotFramingTest : public LevelFlowTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(LotFramingTest, TheRingAndTheExitShowInTheBandBetweenTheHudRowsAndFillIt) {
    const FramingCase& framing = GetParam();
    // The screen size is global state, so it is remembered here and put back at the end for the
    // tests that follow.
    const int width = rr::Screen::Width();
    const int height = rr::Screen::Height();
    // Must precede Start, because the first frame frames the lot for the size it finds.
    rr::Screen::SetSize(framing.width, framing.height);
    Start(std::vector<rr::Template>(GameManager::MAX_LEVEL,
                                    MakeLevel(0, TinyLevel().Map(framing.lot).Scaled(framing.scale))));
    const LotSize& size = *FindLotSize(framing.lot);
    const float halfX = static_cast<float>(size.columns) * 0.5f;
    const float halfZ = static_cast<float>(size.rows) * 0.5f;
    // The bounds start crossed, low at 1 and high at 0, so corners inside the view pull both to
    // real values.
    glm::vec2 low{1.0f};
    glm::vec2 high{0.0f};
    // Two opposite corners are enough because the camera looks straight down and the rectangle
    // stays upright on screen. The ring adds 1.9 on each side and the exit 2 more towards -x: a
    // 3x3 lot spans x from -5.4 to 3.4 and z from -3.4 to 3.4 before scaling.
    for (const glm::vec3 corner :
         {glm::vec3(-halfX - 3.9f, 0.0f, -halfZ - 1.9f), glm::vec3(halfX + 1.9f, 0.0f, halfZ + 1.9f)}) {
        const glm::vec3 at = rr::Camera::Main()->WorldToViewportPoint(corner * framing.scale);
        low = glm::min(low, glm::vec2(at));
        high = glm::max(high, glm::vec2(at));
    }
    EXPECT_GE(low.x, GameManager::kBandLeft - 1e-3f);
    EXPECT_LE(high.x, GameManager::kBandRight + 1e-3f);
    EXPECT_GE(low.y, GameManager::kBandBottom - 1e-3f);
    EXPECT_LE(high.y, GameManager::kBandTop + 1e-3f);
    // Lot and band seldom have the same proportions, so only one direction can be asked to fill,
    // and 98 percent of it counts as full.
    const bool fillsWidth = high.x - low.x > 0.98f * (GameManager::kBandRight - GameManager::kBandLeft);
    const bool fillsHeight = high.y - low.y > 0.98f * (GameManager::kBandTop - GameManager::kBandBottom);
    EXPECT_TRUE(fillsWidth || fillsHeight) << "the lot is shown as large as the band allows";
    rr::Screen::SetSize(width, height);
}

INSTANTIATE_TEST_SUITE_P(
    Lots, LotFramingTest,
    ::testing::Values(FramingCase{"3x3", 1.0f, 1080, 1920}, FramingCase{"3x3", 1.0f, 1080, 2400},
                      FramingCase{"4x8", 1.0f, 1080, 1920}, FramingCase{"9x9", 0.8f, 1080, 2400},
                      FramingCase{"15x25", 0.55f, 1080, 1920}, FramingCase{"15x25", 0.55f, 1080, 2400}));

TEST_F(LevelFlowTest, EquippingASkinOwnsItAndPutsItOn) {
    Start();
    // Each kind gets a different number, so a value saved under another kind's key would show. The
    // numbered key marks the skin as owned and the plain key holds the one in use.
    manager->SetCurrentCar(3);
    manager->SetCurrentMan(4);
    manager->SetCurrentTrail(5);
    manager->SetCurrentEnvi(6);
    EXPECT_EQ(prefs.GetInt("CAR_3"), 1);
    EXPECT_EQ(prefs.GetInt("CAR"), 3);
    EXPECT_EQ(prefs.GetInt("MAN_4"), 1);
    EXPECT_EQ(prefs.GetInt("MAN"), 4);
    EXPECT_EQ(prefs.GetInt("TRAIL_5"), 1);
    EXPECT_EQ(prefs.GetInt("TRAIL"), 5);
    EXPECT_EQ(prefs.GetInt("ENVI_6"), 1);
    EXPECT_EQ(prefs.GetInt("ENVI"), 6);
}

} // namespace

namespace {

TEST_F(LevelFlowTest, ALevelStartAndAClearedLossSilenceTheCarEngine) {
    Start();
    MusicsManager& music = loop->GetScene().CreateGameObject("Audio").AddComponent<MusicsManager>();
    music.carCount = 3;
    manager->InitLevel();
    EXPECT_EQ(music.carCount, 0);
    music.carCount = 2;
    manager->SetIsLose(true);
    // Raising the loss leaves the count alone; only clearing it resets the count to 0.
    EXPECT_EQ(music.carCount, 2);
    manager->SetIsLose(false);
    EXPECT_EQ(music.carCount, 0);
}

} // namespace
