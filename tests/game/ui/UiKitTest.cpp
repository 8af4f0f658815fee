/*
 * Checks the widgets the UI kit builds, in the bare scene of the UI fixture: a dialog keeps
 * presses from what lies under it, and labels fit their faces. Points are given from the canvas
 * centre, and clickLog gathers the name of the pressed MakeButton button followed by a space.
 */
#include "game/ui/UiKit.h"

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

class UiKitTest : public rr::UiTest {
protected:
    UiKit kit{loop.GetScene(), nullptr};
};

TEST_F(UiKitTest, AnOpenDialogSwallowsEveryPressUnderItAndItsCloseButtonWorks) {
    MakeButton("underneath", {0, 0}, {1080, 1920});
    DialogParts dialog = kit.Dialog(CanvasTransform(), "dialogShop", {900, 1200}, "Shop");
    int closes = 0;
    dialog.btnClose.onClick.AddListener([&] {
        ++closes;
        dialog.root.SetActive(false);
    });

    EXPECT_FALSE(dialog.root.ActiveSelf()) << "every dialog starts hidden";
    Tap(At({0, 0}));
    EXPECT_EQ(clickLog, "underneath ");

    dialog.root.SetActive(true);
    // The panel covers 450 to each side and 600 up and down, so the last two points miss it, yet
    // all three lie on the 1080 by 1920 button underneath.
    for (const glm::vec2 point : {glm::vec2(0, 0), glm::vec2(-500, 900), glm::vec2(0, -700)}) {
        Tap(At(point)); // on the panel, on the backdrop beside it, below it
    }
    EXPECT_EQ(clickLog, "underneath ") << "the backdrop keeps presses from the game under it";

    // The panel's corner is at (450, 600); this point is 40 in from both edges.
    EXPECT_EQ(HitName(At({410, 560})), "btnClose") << "at the panel's top-right corner";
    Tap(At({410, 560}));
    EXPECT_EQ(closes, 1);
    Tap(At({0, 0}));
    EXPECT_EQ(clickLog, "underneath underneath ");
}

TEST_F(UiKitTest, ButtonsAndCountersKeepTheirLabelsInsideTheirFaces) {
    rr::Button& button = kit.Button(CanvasTransform(), "btnPlay", {0, 0}, {360, 150}, {0, 1, 0, 1}, "Play");
    const CounterParts coins = kit.Counter(CanvasTransform(), "Coin", {0, 400}, {320, 100}, "1250");

    rr::Text* caption = button.GetTransform().Find("Text")->GetGameObject().GetComponent<rr::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Play");
    // The face is 360 wide, which leaves at least 10 on each side.
    EXPECT_LE(caption->PreferredWidth(), 340.0f);
    EXPECT_EQ(coins.value.text, "1250");
    EXPECT_LE(coins.value.PreferredWidth(), 320.0f - 100.0f)
        << "the value leaves the pill's left end to the icon";
    EXPECT_EQ(HitName(At({0, 400})), "(none)") << "a counter is not in the way of presses";
}

} // namespace
