// The hint button and the readability options as a player meets them,
// through the automation protocol: what the hint names on known levels, that
// doing what it says wins, and that each option is saved and applied again
// after a restart.
#include "tests/scenarios/GameRun.h"
#include "tools/bot/GameSession.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Each script line gives one answer, so these commands take answers 0 to 2 and the checks on
// scripted runs count from kHintPlayAnswers. A command added here needs that constant raised too,
// or they read the wrong answers.
const std::string kHintPlay = "network on\nloading-skip\nlogin close\n";
constexpr std::size_t kHintPlayAnswers = 3;

TEST(HintScenarioTest, TheHintNamesTheSolversFirstDragOnTheHandWrittenLevels) {
    struct Case {
        int level;
        const char* car;
        int direction;
        int side;
    };
    // From `ringroad-levels solve --json`: the first move of each.
    const Case cases[] = {{0, "0", 1, 1}, {1, "0", -1, 3}, {2, "0", -1, 1}, {3, "1", 1, 2}, {4, "1", 1, 2}};
    const auto dir = TempDir("hint-first");
    std::string script = kHintPlay;
    for (const Case& c : cases) {
        // Four answers a case: the start, the hint before the press, the press, and the hint after
        // it. Case 2 begins at 3 + 4 * 2 = 11, so its two hints are answers 12 and 14.
        script += "level-start " + std::to_string(c.level) + "\nhint\nclick Canvas/groupBtn/btnHint\nhint\n";
    }
    const GameRun run = RunGame(dir, script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), kHintPlayAnswers + 4 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::size_t at = kHintPlayAnswers + 4 * i;
        // The cases share one run and the case before ended with its hint showing, so from the
        // second case on this also checks that starting a level puts the old hint away.
        EXPECT_FALSE(run.answers[at + 1]["shown"].get<bool>())
            << "level " << c.level << ": none before the press";
        const json& hint = run.answers[at + 3];
        ASSERT_TRUE(hint["shown"].get<bool>()) << "level " << c.level;
        EXPECT_EQ(hint["car"], c.car) << "level " << c.level;
        EXPECT_EQ(hint["direction"], c.direction) << "level " << c.level;
        EXPECT_EQ(hint["side"], c.side) << "level " << c.level;
        EXPECT_EQ(hint["arrow"], "Level/HintArrow") << "level " << c.level;
    }
    std::filesystem::remove_all(dir);
}

// The result points into state, so state must outlive it; a temporary passed here would leave it
// dangling. A name that no car has gives nullptr.
const json* HintedCar(const json& state, const std::string& name) {
    for (const json& car : state["cars"]) {
        if (car["name"] == name) {
            return &car;
        }
    }
    return nullptr;
}

// Presses the hint, drags the car it names the way it says and lets it
// drive, until the layout is won; each drag must put the hint away. The hint
// does not time drags round pedestrians (the player does), so the layouts
// followed blindly have none.
void FollowHintsOn(const std::string& start) {
    auto name = start;
    std::replace(name.begin(), name.end(), ' ', '-');
    const auto dir = TempDir("hint-follow-" + name);
    // A live session instead of a script, since each drag is worked out from the hint and state
    // answered just before it.
    GameSession game(RINGROAD_EXECUTABLE, dir);
    for (const std::string& command :
         {std::string("network on"), std::string("loading-skip"), std::string("login close"), start}) {
        // A failed ASSERT returns from this helper alone; the calling test still goes on to its
        // next layout.
        ASSERT_TRUE(game.Send(command).value("ok", false)) << command;
    }
    int drags = 0;
    // The cap turns a layout that is never won into a failed check after the loop instead of an
    // endless run. A step is either a wait of 10 frames or one drag.
    for (int step = 0; step < 400 && game.Send("state").value("win", "") == "none"; ++step) {
        const json hint = game.Send("hint show");
        if (!hint.value("shown", false)) {
            game.Send("frames 10");
            continue;
        }
        const json state = game.Send("state");
        ASSERT_FALSE(state["isLose"].get<bool>()) << start;
        const json* car = HintedCar(state, hint["car"]);
        ASSERT_NE(car, nullptr) << hint.dump();
        // The car's heading is (sin yaw, cos yaw), and the sign of direction picks forwards or
        // backwards along it. Yaw 0 with direction 1 drags by (0, 2); yaw 90 with direction -1
        // drags by about (-2, 0).
        const float yaw = glm::radians((*car)["yaw"].get<float>());
        const float reach = 2.0f * hint["direction"].get<float>();
        const std::string path = hint["path"];
        ASSERT_TRUE(game.Send("drag " + path + " " + std::to_string(std::sin(yaw) * reach) + " " +
                              std::to_string(std::cos(yaw) * reach))
                        .value("ok", false));
        ++drags;
        // Plain "hint" only reports, unlike "hint show" above, so asking does not bring the hint
        // back.
        EXPECT_FALSE(game.Send("hint")["shown"].get<bool>()) << start << ": the drag hides it";
        game.Send("frames 40");
    }
    const json state = game.Send("state");
    EXPECT_NE(state["win"], "none") << start << " after " << drags << " drags";
    EXPECT_EQ(drags, state["totalCars"].get<int>()) << "one drag a car, never a bump";
    std::filesystem::remove_all(dir);
}

TEST(HintScenarioTest, FollowingTheHintsWinsSmallAndBigLots) {
    for (const char* start : {"level-start 3", "level-start 56", "challenge-start 19"}) {
        FollowHintsOn(start);
    }
}

TEST(HintScenarioTest, EachReadabilityOptionIsSavedAndAppliedAfterARestart) {
    const auto dir = TempDir("hint-options");
    const std::string panel = "Canvas/dialogSetting/Panel/";
    const char* buttons[] = {"btnRoofArrows", "btnReducedMotion", "btnHighContrast"};
    // After the three opening answers come the arrow, the click and the advance (3 to 5), then a
    // click and a caption for each button, so caption i is answer 7 + 2 * i. The arrow is asked
    // for again last.
    std::string first =
        kHintPlay + "active Level/Cars/0/Body/RoofArrow\nclick Canvas/groupBtn/btnSetting\nadvance 0.2\n";
    for (const char* button : buttons) {
        first += "click " + panel + button + "\ntext " + panel + button + "/Text\n";
    }
    first += "active Level/Cars/0/Body/RoofArrow\n";
    const GameRun before = RunGame(dir, first);
    ASSERT_EQ(before.exitCode, 0);
    ASSERT_EQ(before.answers.size(), kHintPlayAnswers + 3 + 2 * std::size(buttons) + 1);
    // The fallback is true so that an answer without "ok" fails here instead of passing as a
    // refusal.
    EXPECT_FALSE(before.answers[kHintPlayAnswers].value("ok", true)) << "no roof arrows by default";
    const char* captions[] = {"Roof arrows: On", "Reduced motion: On", "High contrast: On"};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_EQ(before.answers[kHintPlayAnswers + 3 + 2 * i + 1]["text"], captions[i]);
    }
    EXPECT_TRUE(before.answers.back().value("active", false)) << "the arrows come on at once";

    // The arrow is asked for before the settings open, so it shows that the start itself applied
    // the saved option. The captions come last, from answer 9 on.
    std::string second =
        kHintPlay + "prefs-get ROOF_ARROWS\nprefs-get REDUCED_MOTION\nprefs-get HIGH_CONTRAST\n"
                    "active Level/Cars/0/Body/RoofArrow\nclick Canvas/groupBtn/btnSetting\nadvance 0.2\n";
    for (const char* button : buttons) {
        second += "text " + panel + button + "/Text\n";
    }
    // The same folder as the first run is what carries the options over; nothing in this script
    // sets them.
    const GameRun after = RunGame(dir, second);
    ASSERT_EQ(after.exitCode, 0);
    ASSERT_EQ(after.answers.size(), kHintPlayAnswers + 4 + 2 + std::size(buttons));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after.answers[kHintPlayAnswers + i]["value"], 1) << buttons[i];
    }
    EXPECT_TRUE(after.answers[kHintPlayAnswers + 3].value("active", false))
        << "arrows back after the restart";
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_EQ(after.answers[kHintPlayAnswers + 6 + i]["text"], captions[i]);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
