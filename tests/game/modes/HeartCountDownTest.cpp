/*
 * Follows the heart pool through time. Two displays share one preference store, and a wall clock
 * moved by hand decides how much of a 900 second period has passed. A spend lowers HEART and may
 * start a period by writing HeartTimeLeft and the HeartTime stamp; the frames of an active display
 * then store the time left, and a frame that finds none left adds a heart and starts the next
 * period. Launch replaces the scene but keeps store and clock, which lets a test close the game,
 * move time on and start again.
 */
#include "game/modes/HeartCountDown.h"

#include "engine/app/FrameLoop.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/core/DataGame.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The screens as a spend sees them: what it asked for.
struct RecordingScreens final : HeartScreens {
    int moreLives = 0;
    int blocks = 0;
    void OpenMoreLives() override { ++moreLives; }
    void BlockInput() override { ++blocks; }
};

// Timelines of the heart pool: both displays over one store, the wall clock
// moved by hand, and a game start being a fresh scene over the same store.
class HeartTimeline : public ::testing::Test {
protected:
    HeartTimeline() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::WallClock::SetCurrent(&clock);
    }
    // The scene is torn down while the clock and Preferences are still installed, and both are
    // uninstalled before the members behind them are destroyed.
    ~HeartTimeline() override {
        loop.reset();
        rr::WallClock::SetCurrent(nullptr);
        rr::Preferences::Install(nullptr);
    }

    // A start of the game up to its first frame, with the challenge screen's
    // display showing and the race screen's only when asked (an inactive
    // display does nothing).
    void Launch(bool raceScreen = false) {
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        rr::Scene& scene = loop->GetScene();
        scene.CreateGameObject("DataGame").AddComponent<DataGame>();
        rr::GameObject& hearts = scene.CreateGameObject("Hearts");
        challenge = &Display<CountDownChallenge>(hearts, "Challenge");
        rush = &Display<CountDownRushMode>(hearts, "Rush");
        // Switched off before the first frame runs, so a closed race screen does no work at all
        // during the launch.
        rush->GetGameObject().SetActive(raceScreen);
        loop->RunFrames(1);
    }

    // Gives each display its own timer and count labels before its first frame, so a test can read
    // what each one shows apart from the other.
    template <class T>
    T& Display(rr::GameObject& parent, const std::string& name) {
        rr::GameObject& object = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
        T& display = object.AddComponent<T>();
        display.timerText = object.AddComponent<rr::Text>();
        display.curHeartTxt =
            parent.GetScene().CreateGameObject("Count", &object.GetTransform()).AddComponent<rr::Text>();
        return display;
    }

    // Moves the wall clock, then lets one frame see it.
    void Later(double seconds) {
        // Frame time does not move this clock. RunSeconds plays out the beat after a spend, while
        // a period is used up only by AdvanceSeconds, which can pass 900 seconds in a single
        // frame.
        clock.AdvanceSeconds(seconds);
        loop->RunFrames(1);
    }

    // Read from the store and not from a display, so a check can set the saved pool against what a
    // display shows.
    int Hearts() const { return prefs.GetInt("HEART"); }
    float Left() const { return prefs.GetFloat("HeartTimeLeft"); }
    std::string Label() const { return challenge->timerText->text; }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    rr::ManualClock clock;
    std::unique_ptr<rr::FrameLoop> loop;
    CountDownChallenge* challenge = nullptr;
    CountDownRushMode* rush = nullptr;
    RecordingScreens screens;
};

TEST_F(HeartTimeline, AFirstRunIsAFullPoolWithNoPeriodRunning) {
    Launch(true);
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(challenge->GetHeart(), 5);
    EXPECT_EQ(rush->GetHeart(), 5);
    EXPECT_EQ(Label(), "Full");
    EXPECT_EQ(rush->timerText->text, "Full");
    EXPECT_EQ(rush->curHeartTxt->text, "5") << "a full pool's count shows from the first frame";
    // Zero time left goes with a full pool here. With hearts missing, the same zero means that a
    // heart is due on the next frame.
    EXPECT_EQ(Left(), 0.0f);
    EXPECT_EQ(CountDownChallenge::instance, challenge);
    EXPECT_EQ(CountDownRushMode::instance, rush);
}

TEST_F(HeartTimeline, TheFirstSpendFromAFullPoolStartsThePeriodAndTheModeGoesOnAfterTheBeat) {
    Launch();
    bool continued = false;
    ASSERT_TRUE(challenge->SpendHeart(rush, screens, [&continued] { continued = true; }));
    EXPECT_EQ(screens.blocks, 1);
    EXPECT_EQ(Hearts(), 4);
    // The race display is inactive in this test and runs no frames, so its count and label can
    // only have been brought up to date by the spend itself.
    EXPECT_EQ(rush->GetHeart(), 4) << "the other display shows the same count";
    EXPECT_EQ(rush->curHeartTxt->text, "4");
    EXPECT_EQ(Left(), 900.0f);
    EXPECT_EQ(prefs.GetString("HeartTime"), std::to_string(clock.Now().ToBinary()));
    // Code that reads the stamp back therefore has to accept a leading minus sign.
    EXPECT_LT(std::stoll(prefs.GetString("HeartTime")), 0) << "a local stamp reads as a negative number";

    loop->RunFrames(1);
    EXPECT_EQ(Label(), "00:15:00");
    loop->RunSeconds(0.9);
    EXPECT_FALSE(continued) << "the lose-heart beat lasts a second";
    loop->RunSeconds(0.2);
    EXPECT_TRUE(continued);
    Later(61.0);
    // 900 - 61 leaves 839 seconds, that is 13 minutes and 59 seconds. The 1.1 seconds of frames
    // run above took nothing off.
    EXPECT_EQ(Label(), "00:13:59");
    EXPECT_FLOAT_EQ(Left(), 839.0f);
}

TEST_F(HeartTimeline, WithoutAHeartTheSpendOnlyOffersMoreLives) {
    // An empty pool with 300 seconds to go, stamped at the current time, so no heart falls due
    // during the test.
    prefs.SetInt("HEART", 0);
    prefs.SetFloat("HeartTimeLeft", 300.0f);
    prefs.SetString("HeartTime", std::to_string(clock.Now().ToBinary()));
    Launch();
    bool continued = false;
    EXPECT_FALSE(rush->SpendHeart(challenge, screens, [&continued] { continued = true; }));
    // Twice the length of the beat, so a continuation that had been scheduled by mistake would
    // have run by now.
    loop->RunSeconds(2.0);
    EXPECT_EQ(screens.moreLives, 1);
    EXPECT_EQ(screens.blocks, 0);
    EXPECT_FALSE(continued);
    EXPECT_EQ(Hearts(), 0);
}

TEST_F(HeartTimeline, APeriodThatEndsGivesOneHeartAndTheNextPeriodRunsEvenIntoAFullPool) {
    Launch();
    challenge->SpendHeart(rush, screens, {});
    Later(899.0);
    EXPECT_EQ(Hearts(), 4);
    Later(1.0);
    EXPECT_EQ(Left(), 0.0f) << "the frame that reaches zero stores it";
    EXPECT_EQ(Hearts(), 4);
    loop->RunFrames(1);
    EXPECT_EQ(Hearts(), 5) << "the next frame adds the heart";
    EXPECT_EQ(Left(), 900.0f) << "and starts the next period at once";
    loop->RunFrames(1);
    EXPECT_EQ(Label(), "Full");

    // A spend inside that period leaves it running: the heart is back early.
    Later(300.0);
    challenge->SpendHeart(rush, screens, {});
    EXPECT_EQ(Hearts(), 4);
    // Runs a frame without moving the clock, so that the time left is stored after the spend: 900
    // - 300 = 600.
    Later(0.0);
    EXPECT_FLOAT_EQ(Left(), 600.0f);
    Later(600.0);
    // The frame inside Later reaches zero and only stores it; the heart takes one more.
    loop->RunFrames(1);
    EXPECT_EQ(Hearts(), 5);
}

TEST_F(HeartTimeline, WithBothDisplaysShowingAnEndedPeriodGivesItsHeartOnce) {
    Launch(true);
    challenge->SpendHeart(rush, screens, {});
    challenge->SpendHeart(rush, screens, {});
    ASSERT_EQ(Hearts(), 3);
    Later(900.0);
    // Both displays see the same ended period in these frames. The one that adds the heart also
    // stores the next period, so the other finds time left and adds nothing.
    loop->RunFrames(5);
    EXPECT_EQ(Hearts(), 4);
    EXPECT_GT(Left(), 0.0f) << "the next period runs";
}

// A spend counts from the saved pool, not from the count a display last
// showed: a heart given back while the race screen was closed, and a pool
// written behind both displays (a test script's prefs-set, a restored save),
// must never take the pool below zero or give a heart.
TEST_F(HeartTimeline, ASpendCountsFromThePoolWhateverADisplayLastShowed) {
    Launch();
    challenge->SpendHeart(rush, screens, {});
    challenge->SpendHeart(rush, screens, {});
    ASSERT_EQ(Hearts(), 3);
    Later(900.0);
    loop->RunFrames(1);
    ASSERT_EQ(Hearts(), 4);
    rush->GetGameObject().SetActive(true);
    loop->RunFrames(1);
    EXPECT_EQ(rush->curHeartTxt->text, "4");
    ASSERT_TRUE(rush->SpendHeart(challenge, screens, {}));
    EXPECT_EQ(Hearts(), 3);

    for (const int pool : {0, 2}) {
        // Emptied through spends, so both displays last showed 0 when the store is then changed
        // behind them.
        while (Hearts() > 0) {
            challenge->SpendHeart(rush, screens, {});
        }
        prefs.SetInt("HEART", 5);
        // The displays still stand at 0 while the store holds 5, so a spend that trusted the shown
        // count would be refused.
        ASSERT_TRUE(challenge->SpendHeart(rush, screens, {}));
        EXPECT_EQ(Hearts(), 4);
        // Now the displays stand at 4 and the store holds less. A pool of 0 must refuse and offer
        // more lives, and a pool of 2 must go to 1, not to 3.
        prefs.SetInt("HEART", pool);
        const int offers = screens.moreLives;
        if (pool == 0) {
            EXPECT_FALSE(rush->SpendHeart(challenge, screens, {}));
            EXPECT_EQ(screens.moreLives, offers + 1);
            EXPECT_EQ(Hearts(), 0);
        } else {
            EXPECT_TRUE(rush->SpendHeart(challenge, screens, {}));
            EXPECT_EQ(Hearts(), pool - 1);
            EXPECT_EQ(challenge->GetHeart(), pool - 1) << "both displays show the pool";
        }
    }
}

TEST_F(HeartTimeline, ALongAbsenceWithTheGameClosedGivesBackOneHeart) {
    prefs.SetInt("HEART", 5);
    Launch();
    for (int i = 0; i < 5; ++i) {
        challenge->SpendHeart(rush, screens, {});
    }
    ASSERT_EQ(Hearts(), 0);
    // Dropping the scene stands for closing the game; the store and the clock live on in the
    // fixture.
    loop.reset();

    clock.AdvanceSeconds(2 * 3600.0);
    Launch();
    EXPECT_EQ(Hearts(), 0) << "the first frame only stores the time left";
    // The overdue time is stored as it is, here -6300. Being below zero earns one heart however
    // far below it is, although 7200 seconds would hold eight periods.
    EXPECT_FLOAT_EQ(Left(), 900.0f - 7200.0f);
    loop->RunFrames(1);
    EXPECT_EQ(Hearts(), 1);
    EXPECT_EQ(challenge->GetHeart(), 1);
    EXPECT_EQ(challenge->curHeartTxt->text, "1");
    loop->RunFrames(10);
    EXPECT_EQ(Hearts(), 1) << "the rest of the absence brings back nothing";
    // The new period counts from the frame that gave the heart, not from the old stamp, so a full
    // 900 seconds have to pass.
    Later(900.0);
    loop->RunFrames(1);
    EXPECT_EQ(Hearts(), 2) << "the next heart follows a period later";
}

TEST_F(HeartTimeline, WithTheDisplaysClosedTheDueHeartWaitsAndASpendRestartsThePeriod) {
    Launch();
    challenge->SpendHeart(rush, screens, {});
    loop.reset();
    clock.AdvanceSeconds(1000.0);
    Launch();
    // 900 - 1000 is -100, so a heart is due, but the single frame run by Launch has only stored
    // the time left.
    EXPECT_LT(Left(), 0.0f);
    // The spend comes before the frame that would add the heart. It takes the pool from 4 to 3 and
    // writes a new period over the overdue time, so the due heart is not given.
    challenge->SpendHeart(rush, screens, {});
    EXPECT_EQ(Hearts(), 3);
    EXPECT_EQ(Left(), 900.0f) << "the period starts again at the spend";
}

TEST_F(HeartTimeline, AClockSetBackLengthensThePeriodWithoutGivingAHeart) {
    Launch();
    challenge->SpendHeart(rush, screens, {});
    // The time left is the stored time minus the time since the stamp. Going back 2800 seconds
    // makes that difference negative, so 900 + 2800 = 3700.
    Later(-2800.0);
    EXPECT_FLOAT_EQ(Left(), 3700.0f);
    EXPECT_EQ(Label(), "01:61:40") << "minutes are not reduced to the hour";
    // One second short of the lengthened period, so still no heart is due.
    Later(3699.0);
    EXPECT_EQ(Hearts(), 4);
}

TEST_F(HeartTimeline, ADamagedStampOrCountIsMendedWithOneWarning) {
    prefs.SetInt("HEART", 2);
    prefs.SetFloat("HeartTimeLeft", 500.0f);
    // Text that cannot be read as a number. The mend does not keep the saved 500 seconds either,
    // since without a stamp there is nothing to count them from.
    prefs.SetString("HeartTime", "yesterday");
    rr::LogCapture log;
    Launch();
    // Further frames read the stamp again, so a single warning in the log shows that the mend was
    // stored and is not repeated.
    loop->RunFrames(3);
    EXPECT_FLOAT_EQ(Left(), 900.0f) << "the period restarts at the mend";
    EXPECT_EQ(std::count_if(
                  log.Lines().begin(), log.Lines().end(),
                  [](const rr::LogLine& line) { return line.text.find("HeartTime") != std::string::npos; }),
              1);

    prefs.SetInt("HEART", 250);
    // Reading limits the count to 99 and also writes it back, which is why the raw value in the
    // store reads 99 on the next line.
    EXPECT_EQ(HeartCountDown::kSavedHeart.Read(), 99);
    EXPECT_EQ(Hearts(), 99);
}

TEST(HeartTimerLabel, HoursWholeMinutesTotalAndSecondsClampedAtZeroAndNinetyNineHours) {
    struct Case {
        float seconds;
        const char* label;
    };
    // Hours are shown beside the total of whole minutes, so 3700 seconds give 1 hour, 61 minutes
    // and 40 seconds. The cap is 99 hours, 59 minutes and 59 seconds, whose minutes total 99 * 60
    // + 59 = 5999. Fractions are cut off, and negative or NaN input gives zeros.
    for (const Case& c : {Case{900.0f, "00:15:00"}, Case{899.5f, "00:14:59"}, Case{61.0f, "00:01:01"},
                          Case{0.4f, "00:00:00"}, Case{-30.0f, "00:00:00"}, Case{3700.0f, "01:61:40"},
                          // A stamp years ahead: the fields stay whole numbers of their form.
                          Case{1.2e11f, "99:5999:59"}, Case{std::nanf(""), "00:00:00"}}) {
        EXPECT_EQ(HeartCountDown::TimerLabel(c.seconds), c.label) << c.seconds;
    }
}

} // namespace
