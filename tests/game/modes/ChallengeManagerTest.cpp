// The challenge controller on the level flow in miniature: taking over from
// the normal level, the clock and the move limit, pausing, replay and the
// way back to normal levels.
#include "game/modes/ChallengeManager.h"

#include "game/modes/Challenge.h"
#include "game/modes/HeartScreens.h"
#include "tests/game/core/LevelFlowFixture.h"

namespace {

// The screens as the controller calls them, counted.
class CountedScreens : public rr::ComponentOf<CountedScreens, ChallengeScreens>, public HeartScreens {
public:
    int loses = 0;
    int lists = 0;

    void OpenChallenge(bool isOpen) override {
        lists += isOpen ? 1 : 0;
        // As the screen controller does: closing the list resumes play.
        GameManager::instance->SetIsPlay(!isOpen);
    }
    void OpenWinChallenge(bool /*isOpen*/) override {}
    // Only openings count, so a call that closes the lose screen cannot pass for another loss.
    void OpenLoseChallenge(bool isOpen) override { loses += isOpen ? 1 : 0; }
    bool IsWinChallengeOpen() const override { return false; }
    void SetTxtCoin(int /*coin*/) override {}
    // One component plays both parts, so the controller gets its heart screens without a second
    // object in the scene.
    HeartScreens& Hearts() override { return *this; }
    void UnblockInput() override {}
    void AddHeart() override {}
    void OpenMoreLives() override {}
    void BlockInput() override {}
};

class ChallengeFlowTest : public LevelFlowTest {
protected:
    // The normal level 0 in play and the twenty rows built, each challenge
    // allowing `time` seconds and `move` drags.
    void StartWith(int time, int move) {
        Start();
        rr::Scene& scene = loop->GetScene();
        rr::GameObject& object = scene.CreateGameObject("ChallengeManager");
        // Kept inactive until the list, the row template, the data and the screens are set, so
        // that the controller first runs with all of them in place.
        object.SetActive(false);
        challenges = &object.AddComponent<ChallengeManager>();
        challenges->challengeList = scene.CreateGameObject("List", &object.GetTransform());
        rr::TemplateNode row("Row");
        row.AddComponent<Challenge>();
        challenges->itemChallenge = rr::Template(std::move(row));
        for (int n = 0; n < ChallengeManager::MAX_CHALLENGE; ++n) {
            // All rows share the same limits, so the tests can play row 0 for any of them. The 75
            // and the 1.5 multiply to 112.5, the source of the prize checked below.
            challenges->datas.Datas.push_back({n, time, move, 75, 1.5f, 0});
        }
        screens = &object.AddComponent<CountedScreens>();
        challenges->challengeScreens = *screens;
        object.SetActive(true);
        loop->RunFrames(1);
    }

    // Starts the first challenge directly on the controller, with no row tapped. The number has to
    // be set before InitChallenge, which takes the limits of that row.
    void Play() {
        challenges->challengeNum = 0;
        challenges->InitChallenge();
    }

    // Both flags are needed: a plain pause also clears isPlay, and only a loss sets isLose as
    // well.
    bool Lost() const { return challenges->isLose && !challenges->isPlay; }

    ChallengeManager* challenges = nullptr;
    CountedScreens* screens = nullptr;
};

TEST_F(ChallengeFlowTest, AChallengeTakesOverFromTheNormalLevelWithTheRowsLimits) {
    StartWith(60, 10);
    ASSERT_NE(manager->curLevel.Get(), nullptr);
    Play();
    // From here on, calls made through GameManager::instance, such as SetIsPlay, reach the
    // challenge controller and no longer the normal one.
    EXPECT_EQ(GameManager::instance, challenges);
    EXPECT_EQ(challenges->mode, GameManager::Mode::CHALLENGE);
    EXPECT_EQ(manager->curLevel.Get(), nullptr) << "the normal level goes";
    ASSERT_NE(challenges->curLevel.Get(), nullptr);
    EXPECT_NE(challenges->curLevel->GetTransform().Find("Id 100"), nullptr);
    EXPECT_EQ(challenges->time, 60);
    EXPECT_EQ(challenges->move, 10);
    EXPECT_EQ(challenges->prize, 112) << "1.5 x 75 truncated";
    EXPECT_TRUE(challenges->isPlay);
}

struct LimitCase {
    const char* name;
    int time;
    int move;
    int drags;     // before the first tick
    double lostAt; // seconds after the start
};

class ChallengeLimitTest : public ChallengeFlowTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ChallengeLimitTest, TheTickAfterTheClockOrTheMovesRunOutLoses) {
    const LimitCase& c = GetParam();
    StartWith(c.time, c.move);
    Play();
    // All drags are made before any time passes, so the check at lostAt - 0.1 also shows that
    // SetMove itself does not lose; the next tick of the clock does.
    for (int i = 0; i < c.drags; ++i) {
        challenges->SetMove();
    }
    // A tenth of a second on either side pins the loss to one tick. The clock case is still in
    // play at 2.9 seconds and lost at 3.1.
    Advance(c.lostAt - 0.1);
    EXPECT_FALSE(Lost());
    Advance(0.2);
    EXPECT_TRUE(Lost());
    EXPECT_FALSE(challenges->countDownIE) << "the clock ends with the loss";
}

// With 2 moves allowed, a third drag leaves -1 and the first tick, at 1 second, loses. Two drags
// leave 0, so play goes on until the clock of 3 seconds runs out.
INSTANTIATE_TEST_SUITE_P(Limits, ChallengeLimitTest,
                         ::testing::Values(LimitCase{"clock", 3, 10, 0, 3.0},
                                           LimitCase{"moves", 60, 2, 3, 1.0},
                                           // the drag that reaches 0 moves left is allowed
                                           LimitCase{"lastMove", 3, 2, 2, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChallengeFlowTest, ALostChallengeLosesOnceWhateverResumesPlayAfterwards) {
    StartWith(2, 10);
    Play();
    Advance(2.1);
    ASSERT_TRUE(Lost());
    EXPECT_EQ(screens->loses, 1);
    // A dialog closing over the lose screen, then the way back.
    GameManager::instance->SetIsPlay(true);
    // As long as the whole limit of 2 seconds: a clock started again by the resume would have had
    // time to lose a second time.
    Advance(2.0);
    EXPECT_EQ(screens->loses, 1);
    challenges->CloseChallenge();
    Advance(2.0);
    EXPECT_EQ(screens->loses, 1);
    EXPECT_EQ(challenges->mode, GameManager::Mode::DEFAULT);
    // Closing has to clear the loss, or the normal levels that follow would start out marked as
    // lost.
    EXPECT_FALSE(challenges->isLose);
}

TEST_F(ChallengeFlowTest, MovesStopAtMinusOneAndShowZero) {
    StartWith(60, 1);
    rr::GameObject& label = loop->GetScene().CreateGameObject("Moves");
    // Set before Play, because starting the challenge already writes the first count to the label.
    challenges->moveText = label.AddComponent<rr::Text>();
    Play();
    EXPECT_EQ(challenges->moveText->text, "1");
    // The count goes from 1 to 0, then to -1, and the third drag leaves it there. The -1 has to be
    // kept because it marks one drag too many, while the label stops at 0.
    for (int i = 0; i < 3; ++i) {
        challenges->SetMove();
    }
    EXPECT_EQ(challenges->move, -1);
    EXPECT_EQ(challenges->moveText->text, "0");
}

TEST_F(ChallengeFlowTest, PausingStopsTheClockAndResumingNeverRunsItTwice) {
    StartWith(60, 10);
    Play();
    Advance(1.5);
    // One tick has passed after 1.5 seconds, which takes 60 down to 59.
    ASSERT_EQ(challenges->time, 59);
    GameManager::instance->SetIsPlay(false);
    // The tick due at 2 seconds still takes one off and finds play paused, so ten seconds of pause
    // cost a single second.
    Advance(10.0);
    EXPECT_EQ(challenges->time, 58) << "only the tick that found play paused counts";
    // Three resumes in a row must leave one clock running. It takes 2 off in the next 2.05
    // seconds, from 58 to 56, where three clocks side by side would take 6.
    for (int i = 0; i < 3; ++i) {
        GameManager::instance->SetIsPlay(true);
    }
    Advance(2.05);
    EXPECT_EQ(challenges->time, 56);
    challenges->CountDown(false);
    Advance(3.0);
    EXPECT_EQ(challenges->time, 56) << "the chest's stop";
}

TEST_F(ChallengeFlowTest, AReplayRestoresTheLimitsAndClosingReturnsToNormalLevelsOnTheChallengeController) {
    StartWith(60, 10);
    Play();
    // One drag and two ticks bring the challenge to 9 moves and 58 seconds, so the values after
    // InitLevel show a real restore.
    challenges->SetMove();
    Advance(2.5);
    challenges->InitLevel();
    EXPECT_EQ(challenges->time, 60);
    EXPECT_EQ(challenges->move, 10);

    challenges->CloseChallenge();
    EXPECT_EQ(challenges->mode, GameManager::Mode::DEFAULT);
    EXPECT_EQ(GameManager::instance, challenges);
    ASSERT_NE(challenges->curLevel.Get(), nullptr);
    EXPECT_NE(challenges->curLevel->GetTransform().Find("Id 0"), nullptr) << "the saved level's template";
    // Kept so that the second close can be seen to leave the same level object in place and not
    // build another.
    const rr::GameObject* normal = challenges->curLevel.Get();
    challenges->CloseChallenge();
    EXPECT_EQ(challenges->curLevel.Get(), normal) << "outside a challenge only the list closes";
}

TEST(ChallengeClockLabelTest, MinutesAndSecondsClampedAtZero) {
    // Fractions are cut off, not rounded, so 59.9 reads 00:59. Minutes run on past the hour, so
    // 3600 seconds read 60:00.
    const std::pair<float, const char*> cases[] = {
        {60.0f, "01:00"}, {59.9f, "00:59"},   {1.0f, "00:01"},    {0.0f, "00:00"},
        {-3.0f, "00:00"}, {3599.0f, "59:59"}, {3600.0f, "60:00"},
    };
    for (const auto& [seconds, label] : cases) {
        EXPECT_EQ(ChallengeManager::ClockLabel(seconds), label) << seconds;
    }
}

} // namespace
