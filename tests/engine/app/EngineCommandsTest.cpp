/*
 * Tests the engine's commands by sending lines to the server and checking both the JSON answer and
 * its effect on the scene, preferences or clock. The fixture sets a camera looking straight down
 * on a car that records its pointer events, so a drag or click is followed from the command to the
 * component. Durability is tested apart from the fixture, with a SQLite file, because a memory
 * store cannot show it.
 */
#include "engine/app/EngineCommands.h"

#include "engine/app/FrameLoop.h"
#include "engine/base/ManualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace rr {
namespace {

class DragRecorder : public ComponentOf<DragRecorder> {
public:
    std::vector<std::string> events;
    void OnPointerDown() override { events.push_back("Down"); }
    void OnPointerDrag() override { events.push_back("Drag"); }
    void OnPointerUp() override { events.push_back("Up"); }
};

class EngineCommandsTest : public ::testing::Test {
protected:
    EngineCommandsTest() : prefs(store), commands(server, loop, prefs, &clock) {
        GameObject& camera = loop.GetScene().CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        // A pitch of 90 degrees from 12 units up puts the x-z plane in view, so moving the car in
        // x and z moves it on the screen.
        camera.GetTransform().SetPosition({0, 12, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        camera.AddComponent<Camera>();
        GameObject& level = loop.GetScene().CreateGameObject("Level");
        GameObject& car = loop.GetScene().CreateGameObject("Car 1", &level.GetTransform());
        car.AddComponent<BoxCollider>().isTrigger = true;
        recorder = &car.AddComponent<DragRecorder>();
    }

    // The parse throws on empty text, so this suits only lines that get an answer, not blanks or
    // comments.
    nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(server.Execute(line)); }

    // The order of these members matters: prefs refers to store, and commands to server, loop,
    // prefs and clock, so commands must be built last and destroyed before them.
    FrameLoop loop;
    MemoryPreferenceStore store;
    Preferences prefs;
    ManualClock clock;
    AutomationServer server;
    EngineCommands commands;
    DragRecorder* recorder = nullptr;
};

TEST_F(EngineCommandsTest, DragPressesMovesEveryFrameAndReleases) {
    const auto answer = Run("drag \"Level/Car 1\" 0 3");
    ASSERT_EQ(answer["ok"], true) << answer;
    std::vector<std::string> expected = {"Down"};
    // Uses the command's own constant, so the test still holds if the length of a drag changes.
    expected.insert(expected.end(), EngineCommands::kDragFrames, "Drag");
    expected.push_back("Up");
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(EngineCommandsTest, ClickGoesThroughThePointerAndRefusesHiddenObjects) {
    EXPECT_EQ(Run("click \"Level/Car 1\"")["ok"], true);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"Down", "Up"}));
    recorder->GetGameObject().SetActive(false);
    EXPECT_EQ(Run("click \"Level/Car 1\"")["error"], "'Level/Car 1' is not active");
}

// A real pointer is driven from `locate`'s answer, so it must name the very
// point `click` presses, and `top` must be that point seen from the top edge.
TEST_F(EngineCommandsTest, LocateNamesThePointClickPressesFromBothEdges) {
    // Away from the centre on purpose: at the centre the distances from the bottom and top edges
    // are equal, and mixing them up would go unnoticed.
    recorder->GetTransform().SetPosition({1, 0, 3}); // up and right of the centre
    const auto located = Run("locate \"Level/Car 1\"");
    ASSERT_EQ(located["ok"], true) << located;
    const auto clicked = Run("click \"Level/Car 1\"");
    EXPECT_FLOAT_EQ(located["x"].get<float>(), clicked["x"].get<float>());
    EXPECT_FLOAT_EQ(located["y"].get<float>(), clicked["y"].get<float>());
    EXPECT_GT(located["y"].get<float>(), Screen::Height() / 2.0f);
    // On a screen 100 high, a y of 70 from the bottom is a top of 30.
    EXPECT_FLOAT_EQ(located["top"].get<float>(), Screen::Height() - located["y"].get<float>());
    EXPECT_EQ(located["active"], true);
    EXPECT_EQ(Run("locate Nowhere")["error"], "no object at 'Nowhere'");
}

TEST_F(EngineCommandsTest, ReadersAnswerForTheObjectsTheyKnow) {
    // The reader's name is both the command and the key in its answer. Returning nullopt means the
    // object has no such thing, which becomes the "has no text" error; a kind with no reader added
    // is answered in the same way.
    commands.AddReader("text", [](GameObject& object) -> std::optional<nlohmann::json> {
        if (object.Name() != "Car 1") {
            return std::nullopt;
        }
        return "beep";
    });
    EXPECT_EQ(Run("text \"Level/Car 1\"")["text"], "beep");
    EXPECT_EQ(Run("text Level")["error"], "'Level' has no text");
    EXPECT_EQ(Run("value \"Level/Car 1\"")["error"], "'Level/Car 1' has no value");
}

TEST_F(EngineCommandsTest, PrefsAndClockRoundTrip) {
    const auto set = Run("prefs-set Sound float 0.5");
    // A half is exact in both float and double, so the value can be compared for equality after
    // the round trip.
    EXPECT_EQ(set["value"], 0.5);
    EXPECT_EQ(set["durable"], false) << "a memory store keeps nothing";
    EXPECT_EQ(prefs.GetFloat("Sound"), 0.5f);
    EXPECT_EQ(Run("prefs-get Sound")["type"], "float");
    // The number is beyond a 32-bit int, whose largest value is 2147483647, and must be refused,
    // not cut down.
    EXPECT_EQ(Run("prefs-set LEVEL int 99999999999")["ok"], false);
    EXPECT_EQ(Run("clock-set 2026-03-01T08:00:00")["now"], "2026-03-01T08:00:00");
    EXPECT_EQ(Run("clock-advance 3600")["now"], "2026-03-01T09:00:00");
}

// The game holds the value either way; durable tells a script whether a
// restart would still read it.
TEST(EngineCommandsPrefsTest, PrefsSetSaysWhetherTheValueReachedTheDisk) {
    test::TempFolder folder;
    const auto file = folder.Path() / "prefs.db";
    auto store = SqlitePreferenceStore::Open(file);
    Preferences prefs(*store);
    FrameLoop loop;
    AutomationServer server;
    // No clock is passed, as this test sends no clock commands.
    EngineCommands commands(server, loop, prefs, nullptr);
    const auto run = [&](const std::string& line) {
        return nlohmann::json::parse(server.Execute(line));
    };

    EXPECT_EQ(run("prefs-set LEVEL int 3")["durable"], true);

    sqlite3* locker = nullptr; // holds the write lock: every write fails
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // store's own connection cannot write until the rollback.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto failed = run("prefs-set LEVEL int 4");
    // The command still succeeds, since the game now holds 4; only durable tells that the file was
    // not updated.
    EXPECT_EQ(failed["ok"], true);
    EXPECT_EQ(failed["value"], 4);
    EXPECT_EQ(failed["durable"], false);
    // Must come before the next prefs-set, which would otherwise meet the same lock.
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    EXPECT_EQ(run("prefs-set COIN int 10")["durable"], true) << "the next write saves both";
}

// Scene commands run between frames, so they load at once and the next
// command already sees the new scene.
TEST_F(EngineCommandsTest, SceneCommandsLoadReloadAndUnload) {
    SceneLoader& scenes = loop.GetScenes();
    // Counts the builds of this scene, so an object's name tells which load made it: Lot 1 from
    // Start, Lot 2 from scene-load and Lot 3 from scene-reload.
    int lots = 0;
    scenes.AddScene("lot", [&] { loop.GetScene().CreateGameObject("Lot " + std::to_string(++lots)); });
    scenes.AddScene("menu", [&] { loop.GetScene().CreateGameObject("Menu"); });
    EXPECT_EQ(Run("scene-reload")["error"], "no scene has been loaded yet");
    scenes.Start("lot");

    EXPECT_EQ(Run("scene"), (nlohmann::json{{"ok", true}, {"scene", "lot"}, {"loads", 1}}));
    EXPECT_EQ(Run("scene-load menu")["scene"], "menu");
    EXPECT_NE(loop.GetScene().Find("Menu"), nullptr);
    EXPECT_EQ(loop.GetScene().Find("Lot 1"), nullptr);
    EXPECT_EQ(loop.GetScene().Find("Level"), nullptr) << "what the fixture built went with the first scene";
    EXPECT_EQ(Run("scene-load nowhere")["error"], "no scene 'nowhere' (lot, menu)");
    Run("scene-load lot");
    // The four loads are lot, menu, lot and the reload; the refused reload and the unknown scene
    // are not counted.
    EXPECT_EQ(Run("scene-reload"), (nlohmann::json{{"ok", true}, {"scene", "lot"}, {"loads", 4}}));
    EXPECT_NE(loop.GetScene().Find("Lot 3"), nullptr);

    AssetCache<int, std::string> cache;
    // The returned handle keeps the first entry in use. The second handle is discarded at once, so
    // only the cache still holds that entry and the unload frees exactly one.
    const auto held = cache.Get(1, [] { return std::string("held"); });
    cache.Get(2, [] { return std::string("unused"); });
    EXPECT_EQ(Run("assets-unload")["freed"], 1);
    EXPECT_EQ(cache.Size(), 1u);
}

} // namespace
} // namespace rr
