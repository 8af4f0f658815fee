/*
 * Plays the level flow through text commands and compares the JSON answers with the state of the
 * game manager. Each test first builds the game and then registers the commands, which need the
 * existing loop. A command answers with the state it leaves behind, so most checks read the reply
 * itself and turn to the fixture for the built template and the saved level.
 */
#include "game/scene/GameAutomation.h"

#include "engine/app/AutomationServer.h"
#include "tests/game/core/LevelFlowFixture.h"

namespace {

class GameAutomationTest : public LevelFlowTest {
protected:
    // Must follow Start or Build, since the loop is dereferenced here.
    void SetUpServer() { GameAutomation::Register(server, *loop); }

    nlohmann::json Run(const std::string& line) {
        const nlohmann::json answer = nlohmann::json::parse(server.Execute(line));
        return answer;
    }

    rr::AutomationServer server;
};

TEST_F(GameAutomationTest, StateReportsTheLevelItsCarsAndItsPedestrians) {
    std::vector<rr::Template> levels;
    // Every level gets a template, each with one walker whose single leg moves 2 units along z, so
    // the state has a pedestrian to report.
    for (int i = 0; i < GameManager::MAX_LEVEL; ++i) {
        Routine leg;
        leg.moveZ = true;
        leg.distance = 2.0f;
        levels.push_back(MakeLevel(i, TinyLevel().Controlled().Walkers({{leg}})));
    }
    Start(std::move(levels));
    SetUpServer();
    manager->AddCarCoin(3);
    // One second of play makes the reported time 1, and the walker is still on its leg.
    Advance(1.0);

    const nlohmann::json state = Run("state");
    ASSERT_EQ(state["ok"], true) << state;
    EXPECT_EQ(state["level"], 0);
    EXPECT_EQ(state["savedLevel"], 0);
    EXPECT_EQ(state["mode"], "DEFAULT");
    EXPECT_EQ(state["isPlay"], true);
    EXPECT_EQ(state["isLose"], false);
    EXPECT_EQ(state["totalCars"], 2);
    EXPECT_EQ(state["countCars"], 0);
    EXPECT_EQ(state["levelCoin"], 3);
    EXPECT_EQ(state["time"], 1);
    EXPECT_EQ(state["win"], "none");
    ASSERT_EQ(state["cars"].size(), 2u);
    const nlohmann::json& car = state["cars"][1];
    EXPECT_EQ(car["name"], "1");
    EXPECT_EQ(car["path"], "Level/Cars/1");
    EXPECT_EQ(car["size"], 0);
    EXPECT_EQ(car["touchStatus"], "None");
    EXPECT_EQ(car["isOut"], false);
    EXPECT_EQ(car["position"], nlohmann::json::array({1.0f, 0.0f, 0.0f}));
    ASSERT_EQ(state["pedestrians"].size(), 1u);
    EXPECT_EQ(state["pedestrians"][0]["path"], "Level/Human/0");
    EXPECT_EQ(state["pedestrians"][0]["state"], "Move");
}

TEST_F(GameAutomationTest, LevelStartBuildsTheGivenTemplateAndRefusesOthers) {
    Start();
    SetUpServer();
    const nlohmann::json started = Run("level-start 12");
    ASSERT_EQ(started["ok"], true) << started;
    EXPECT_EQ(started["level"], 12);
    EXPECT_EQ(BuiltId(), 12);
    EXPECT_EQ(Saved(), 0) << "a shortcut does not touch the saved progress";
    // Two numbers outside the levels, a word instead of a number and a challenge that is not
    // there. The check after the loop shows that a refused command leaves level 12 standing.
    for (const char* bad : {"level-start 71", "level-start -1", "level-start two", "challenge-start 1"}) {
        const nlohmann::json refused = Run(bad);
        EXPECT_EQ(refused["ok"], false) << bad;
    }
    EXPECT_EQ(BuiltId(), 12);
}

TEST_F(GameAutomationTest, LevelNextFollowsTheSavedLevelAfterAWin) {
    Start();
    SetUpServer();
    AllCarsOut();
    // The win is complete just after 3 s when no race holds it back.
    Advance(3.1);
    EXPECT_EQ(Run("state")["win"], "done");
    const nlohmann::json next = Run("level-next");
    EXPECT_EQ(next["level"], 1);
    EXPECT_EQ(next["savedLevel"], 1);
    EXPECT_EQ(next["win"], "none");
    EXPECT_EQ(Run("level-replay")["level"], 1);
}

TEST_F(GameAutomationTest, ChallengeLayoutsPlayInChallengeModeAndReplayThemselves) {
    Start();
    SetUpServer();
    const nlohmann::json started = Run("challenge-start 0");
    ASSERT_EQ(started["ok"], true) << started;
    EXPECT_EQ(started["mode"], "CHALLENGE");
    EXPECT_EQ(started["challenge"], 0);
    EXPECT_EQ(started["totalCars"], 1);
    // The challenge's template has id 100, which sets it apart from the level ids and lets the
    // replay below be recognised.
    EXPECT_EQ(BuiltId(), 100);
    AllCarsOut();
    Advance(3.1);
    EXPECT_EQ(Run("state")["win"], "done");
    // Winning a challenge does not advance the saved level, so level-next returns to level 0 in
    // the default mode.
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(Run("level-replay")["countCars"], 0);
    EXPECT_EQ(BuiltId(), 100);
    const nlohmann::json back = Run("level-next");
    EXPECT_EQ(back["mode"], "DEFAULT");
    EXPECT_EQ(BuiltId(), 0);
}

TEST_F(GameAutomationTest, CommandsBeforeTheFirstFrameRunItFirst) {
    // Build is used instead of Start, so no frame has run when the command arrives.
    Build();
    SetUpServer();
    const nlohmann::json started = Run("level-start 3");
    ASSERT_EQ(started["ok"], true) << started;
    EXPECT_EQ(BuiltId(), 3);
}

} // namespace
