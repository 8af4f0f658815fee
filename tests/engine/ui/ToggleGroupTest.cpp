/*
 * Checks that a ToggleGroup keeps one of its child toggles on, and which callbacks fire as the
 * choice moves. The constructor builds the group and four tabs, whose listeners all write into one
 * list, so a test can compare the order of tab and group events as well as their number. Changes
 * come from taps through the pointer and from direct calls on the toggles and the group.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace rr {
namespace {

// Four tabs side by side, 200 units apart; each toggle notes its changes.
class ToggleGroupTest : public UiTest {
protected:
    ToggleGroupTest() {
        group = &Rect("Tabs", {0, 0}, {800, 100}).GetGameObject().AddComponent<ToggleGroup>();
        group->onValueChanged.AddListener(
            [this](int index) { changes.push_back("group " + std::to_string(index)); });
        for (int index = 0; index < 4; ++index) {
            Image& face =
                Panel("tab" + std::to_string(index), {TabX(index), 0}, {180, 100}, &group->GetTransform());
            Toggle& tab = face.GetGameObject().AddComponent<Toggle>();
            tab.onValueChanged.AddListener([this, index](bool on) {
                changes.push_back("tab" + std::to_string(index) + (on ? " on" : " off"));
            });
            tabs.push_back(&tab);
        }
    }
    // Tab centres run from -300 to 300; with faces 180 wide there is a gap of 20 between
    // neighbours.
    static float TabX(int index) { return -300.0f + 200.0f * static_cast<float>(index); }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (const Toggle* tab : tabs) {
            states.push_back(tab->IsOn());
        }
        return states;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, ExactlyOneTabIsOnAndSwitchingFiresOneGroupChange) {
    // The group settles its toggles during this first frame, and does so without notifying anyone.
    loop.RunFrames(1);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false}))
        << "every toggle starts on: the first stays";
    EXPECT_EQ(group->ActiveIndex(), 0);
    EXPECT_TRUE(changes.empty());

    Tap(At({TabX(2), 0}));
    // The new tab turns on before the old one turns off, and the group reports last, once both are
    // settled.
    EXPECT_EQ(changes, (std::vector<std::string>{"tab2 on", "tab0 off", "group 2"}));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true, false}));

    changes.clear();
    Tap(At({TabX(2), 0}));
    // Turning off the active tab directly is refused too, just like a second tap on it.
    tabs[2]->SetIsOn(false);
    EXPECT_TRUE(changes.empty()) << "the open tab stays open";
    EXPECT_EQ(group->ActiveIndex(), 2);

    group->Select(3);
    // Selecting the tab that is already active adds no events, so the list holds a single switch.
    group->Select(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"tab3 on", "tab2 off", "group 3"}));
    changes.clear();
    group->SelectWithoutNotify(1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false, false}));
}

} // namespace
} // namespace rr
