#include "engine/app/EngineCommands.h"

#include "engine/app/FrameLoop.h"
#include "engine/base/ManualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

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
        camera.GetTransform().SetPosition({0, 12, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        camera.AddComponent<Camera>();
        GameObject& level = loop.GetScene().CreateGameObject("Level");
        GameObject& car = loop.GetScene().CreateGameObject("Car 1", &level.GetTransform());
        car.AddComponent<BoxCollider>().isTrigger = true;
        recorder = &car.AddComponent<DragRecorder>();
    }

    nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(server.Execute(line)); }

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

TEST_F(EngineCommandsTest, ReadersAnswerForTheObjectsTheyKnow) {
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
    EXPECT_EQ(Run("prefs-set Sound float 0.5")["value"], 0.5);
    EXPECT_EQ(prefs.GetFloat("Sound"), 0.5f);
    EXPECT_EQ(Run("prefs-get Sound")["type"], "float");
    EXPECT_EQ(Run("prefs-set LEVEL int 99999999999")["ok"], false);
    EXPECT_EQ(Run("clock-set 2026-03-01T08:00:00")["now"], "2026-03-01T08:00:00");
    EXPECT_EQ(Run("clock-advance 3600")["now"], "2026-03-01T09:00:00");
}

} // namespace
} // namespace rr
