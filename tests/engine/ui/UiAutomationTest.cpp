/*
 * Runs the UI automation commands as text lines against a small dialog and checks their JSON
 * answers. The constructor registers the commands and builds the dialog; each test then goes
 * through Run, which passes a line to the server and parses the reply. Elements are named by their
 * path of object names from the canvas down. Clicks travel through the same pointer input as a
 * player's, so clickLog shows whether a button received one.
 */
#include "engine/app/UiAutomation.h"

#include "engine/app/EngineCommands.h"
#include "engine/base/ManualClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace rr {
namespace {

// The automation commands over a small win dialog.
class UiAutomationTest : public UiTest {
protected:
    UiAutomationTest() : prefs(store), commands(server, loop, prefs, &clock) {
        RegisterUiAutomation(commands);
        dialog = &Panel("dialogWin", {0, 0}, {800, 1000}).GetGameObject();
        button = &MakeButton("btnAddCoin", {200, -300}, {300, 150}, &dialog->GetTransform());
        Text& label = Rect("txtAddCoin", {0, 200}, {600, 100}, &dialog->GetTransform())
                          .GetGameObject()
                          .AddComponent<Text>();
        label.text = "+ 50";
        Panel("bonusBar", {0, 0}, {600, 40}, &dialog->GetTransform())
            .GetGameObject()
            .AddComponent<Slider>()
            .SetValue(0.5f);
        Panel("sound", {0, 100}, {80, 80}, &dialog->GetTransform()).GetGameObject().AddComponent<Toggle>();
    }

    // Parsing throws on a reply that is not valid JSON, which fails the test.
    nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(server.Execute(line)); }

    // Members are constructed in this order and destroyed in reverse. The store must precede
    // prefs, and commands must stay below the prefs, clock and server it is built from.
    MemoryPreferenceStore store;
    Preferences prefs;
    ManualClock clock;
    AutomationServer server;
    EngineCommands commands;
    GameObject* dialog = nullptr;
    Button* button = nullptr;
};

TEST_F(UiAutomationTest, ClickPressesTheCentreOfTheElementThroughThePointer) {
    const auto answer = Run("click Canvas/dialogWin/btnAddCoin");
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(clickLog, "btnAddCoin ");
    // The dialog sits at the screen's centre, so the button's offset from it adds directly: (740,
    // 660).
    EXPECT_FLOAT_EQ(answer["x"].get<float>(), 540 + 200);
    EXPECT_FLOAT_EQ(answer["y"].get<float>(), 960 - 300);
}

TEST_F(UiAutomationTest, ClickIsBlockedByAnOverlayAsAPlayersWouldBe) {
    Overlay("hidePanel");
    // "ok" means that the element was found and its centre pressed, not that the button took the
    // click; the overlay gets it here.
    EXPECT_EQ(Run("click Canvas/dialogWin/btnAddCoin")["ok"], true);
    EXPECT_EQ(clickLog, "");
    button->interactable = false;
    EXPECT_EQ(Run("interactable Canvas/dialogWin/btnAddCoin")["interactable"], false);
}

TEST_F(UiAutomationTest, ReadersAnswerForTheirWidgetsOnly) {
    EXPECT_EQ(Run("text Canvas/dialogWin/txtAddCoin")["text"], "+ 50");
    EXPECT_EQ(Run("value Canvas/dialogWin/bonusBar")["value"], 0.5);
    // A toggle answers with a boolean, a slider with a number; this toggle is still in its initial
    // on state.
    EXPECT_EQ(Run("value Canvas/dialogWin/sound")["value"], true);
    EXPECT_EQ(Run("interactable Canvas/dialogWin/btnAddCoin")["interactable"], true);
    // The object exists but carries no Text, so the command fails rather than answering with an
    // empty string.
    EXPECT_EQ(Run("text Canvas/dialogWin/btnAddCoin")["ok"], false);
    EXPECT_EQ(Run("value Canvas/dialogWin")["ok"], false);
}

} // namespace
} // namespace rr
