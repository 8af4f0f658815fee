/*
 * Drives taps, presses and moves at screen points and checks whether the UI or the scene behind it
 * receives them. At turns an offset from the canvas centre into a screen point, and the topmost
 * raycast target there decides who owns the whole gesture. Two records tell the outcome: clickLog
 * gathers the names of clicked buttons, each followed by a space, and recorder counts the presses
 * that got through to the car. Both live across the gestures of one test, so a later expectation
 * includes the earlier gestures unless the log is cleared.
 */
#include "engine/ui/UiInput.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace rr {
namespace {

class PressRecorder : public ComponentOf<PressRecorder> {
public:
    int downs = 0;
    void OnPointerDown() override { ++downs; }
};

// The UI over a scene: a top-down camera looks at a box with a pointer
// handler, right under the centre of the screen.
class UiInputTest : public UiTest {
protected:
    // The camera stands 10 units up and is pitched 90 degrees to look straight down, while the car
    // keeps its default position. A press at At({0, 0}) that the UI lets through therefore lands
    // on the collider.
    UiInputTest() {
        Scene& scene = loop.GetScene();
        GameObject& camera = scene.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 10, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        camera.AddComponent<Camera>();
        GameObject& car = scene.CreateGameObject("Car");
        car.AddComponent<BoxCollider>().size = glm::vec3(2.0f);
        recorder = &car.AddComponent<PressRecorder>();
    }

    // Not owned: the component belongs to the car in the loop's scene.
    PressRecorder* recorder = nullptr;
};

// The panels overlap on purpose: back spans x -200 to 200, its child -200 to -100, and front -50
// to 350. So -60 is on back alone, -40 is on both panels, and 500 is past them all.
TEST_F(UiInputTest, TheLastDrawnElementUnderThePointWins) {
    Image& back = Panel("back", {0, 0}, {400, 400});
    Panel("backChild", {-150, 0}, {100, 100}, &back.GetTransform());
    Panel("front", {150, 0}, {400, 400});

    EXPECT_EQ(HitName(At({-150, 0})), "backChild"); // a child draws over its parent
    EXPECT_EQ(HitName(At({-60, 0})), "back");
    EXPECT_EQ(HitName(At({-40, 0})), "front"); // a later sibling draws over both
    EXPECT_EQ(HitName(At({500, 0})), "(none)");

    back.GetTransform().SetAsLastSibling();
    EXPECT_EQ(HitName(At({-40, 0})), "back");
}

TEST_F(UiInputTest, HiddenObjectsAndTheirChildrenTakeNothing) {
    Image& under = Panel("under", {0, 0}, {400, 400});
    Image& dialog = Panel("dialog", {0, 0}, {300, 300});
    Panel("dialogButton", {0, 0}, {100, 100}, &dialog.GetTransform());
    EXPECT_EQ(HitName(At({0, 0})), "dialogButton");

    // Only the parent is switched off; the button inside goes with it, and the hit falls through
    // to the panel behind.
    dialog.GetGameObject().SetActive(false);
    EXPECT_EQ(HitName(At({0, 0})), "under");

    // A disabled image, or one that is not a raycast target, is see-through.
    under.raycastTarget = false;
    EXPECT_EQ(HitName(At({0, 0})), "(none)");
}

TEST_F(UiInputTest, PressesThatMissTheUiReachTheScene) {
    Panel("corner", {400, 800}, {100, 100});
    Tap(At({0, 0}));
    EXPECT_EQ(recorder->downs, 1);
}

TEST_F(UiInputTest, AnOverlaySwallowsEverythingUnderIt) {
    MakeButton("btnPlay", {0, 0}, {300, 150});
    Image& overlay = Overlay("hidePanel");

    Press(At({0, 0}));
    // Ownership is checked between press and release, while the gesture is still running.
    EXPECT_TRUE(loop.GetPointerRouter().UiOwnsGesture());
    ReleaseAt(At({0, 0}));
    EXPECT_EQ(clickLog, "");
    EXPECT_EQ(recorder->downs, 0); // the scene never heard of it

    overlay.GetGameObject().SetActive(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clickLog, "btnPlay ");
}

TEST_F(UiInputTest, ANonInteractableButtonSwallowsButDoesNotFire) {
    Button& button = MakeButton("btnSkip", {0, 0}, {300, 150});
    button.interactable = false;
    Press(At({0, 0}));
    // The button refuses the press, yet the gesture still belongs to the UI, so the car below must
    // not get it.
    EXPECT_TRUE(loop.GetPointerRouter().UiOwnsGesture());
    EXPECT_FALSE(button.IsPressed());
    ReleaseAt(At({0, 0}));
    EXPECT_EQ(clickLog, "");
    EXPECT_EQ(recorder->downs, 0);
}

// The buttons span x -350 to -50 and 50 to 350, both 150 high. The point (0, 500) is therefore off
// both, and -150 is back on the left one.
TEST_F(UiInputTest, AClickNeedsTheReleaseOnTheSameButton) {
    MakeButton("left", {-200, 0}, {300, 150});
    MakeButton("right", {200, 0}, {300, 150});

    Press(At({-200, 0}));
    ReleaseAt(At({200, 0}));
    EXPECT_EQ(clickLog, "") << "pressed on one, released on the other";

    Press(At({-200, 0}));
    MoveTo(At({0, 500}));
    MoveTo(At({-150, 0}));
    ReleaseAt(At({-150, 0}));
    EXPECT_EQ(clickLog, "left ") << "wandering off and back still clicks";

    // Something that appears on top before the release takes the click away.
    clickLog.clear();
    Press(At({200, 0}));
    Overlay("loadingAds");
    ReleaseAt(At({200, 0}));
    EXPECT_EQ(clickLog, "");
}

TEST_F(UiInputTest, ALabelPassesItsPressToTheButtonBelowIt) {
    Button& button = MakeButton("btnShop", {0, 0}, {300, 150});
    RectTransform& label = Rect("label", {0, 0}, {300, 150}, &button.GetTransform());
    Text& text = label.GetGameObject().AddComponent<Text>();
    text.text = "Shop";
    text.raycastTarget = true;
    EXPECT_EQ(HitName(At({0, 0})), "label");
    // The hit object and the handler differ: the label is what was hit, but it handles no presses,
    // so the button above it in the hierarchy is the handler.
    EXPECT_EQ(UiInput::HitTest(At({0, 0})).handler, &button);
    Tap(At({0, 0}));
    EXPECT_EQ(clickLog, "btnShop ");
}

// The label's raycastTarget is left at its default, which lets the tap through although the text
// covers the centre.
TEST_F(UiInputTest, PlainLabelsDoNotBlockTheBoard) {
    RectTransform& label = Rect("txtLevel", {0, 0}, {600, 200});
    label.GetGameObject().AddComponent<Text>().text = "LEVEL 12";
    Tap(At({0, 0}));
    EXPECT_EQ(recorder->downs, 1);
}

TEST_F(UiInputTest, AButtonDestroyedMidGestureHearsNothingMore) {
    Button& button = MakeButton("btnClose", {0, 0}, {300, 150});
    Press(At({0, 0}));
    loop.GetScene().Destroy(button.GetGameObject());
    loop.RunFrames(1);
    ReleaseAt(At({0, 0}));
    EXPECT_EQ(clickLog, "");
    // The next gesture starts cleanly.
    Tap(At({0, 0}));
    // One press, from the second tap alone: the first gesture stayed with the UI even after its
    // button was gone.
    EXPECT_EQ(recorder->downs, 1);
}

TEST_F(UiInputTest, AHeldButtonShowsItsPressedLookOnlyWhileThePointerIsOnIt) {
    Button& button = MakeButton("btnAddCoin", {0, 0}, {400, 200});
    button.pressedScale = 0.9f;
    Image& image = *button.GetComponent<Image>();
    // Building the quads also runs layout, so calling this brings the pressed or disabled look up
    // to date. Quad 0 is the button's image, the only widget on the canvas.
    const auto drawnWidth = [this] {
        QuadBatch batch;
        canvas->BuildQuads(batch);
        return batch.quads.at(0).max.x - batch.quads.at(0).min.x;
    };

    Press(At({0, 0}));
    EXPECT_EQ(image.WidgetTint(), button.pressedTint);
    EXPECT_FLOAT_EQ(drawnWidth(), 360.0f);
    // At scale 0.9 the 400-unit button is drawn 360 wide, so its edge is at 180. The point 190
    // lies outside the drawn quad but inside the full half width of 200.
    EXPECT_EQ(HitName(At({190, 0})), "btnAddCoin") << "the press area does not shrink under the finger";

    MoveTo(At({0, 600}));
    EXPECT_EQ(image.WidgetTint(), button.normalTint);
    EXPECT_FLOAT_EQ(drawnWidth(), 400.0f);
    ReleaseAt(At({0, 600}));

    button.interactable = false;
    drawnWidth(); // the look settles at layout
    EXPECT_EQ(image.WidgetTint(), button.disabledTint);
}

} // namespace
} // namespace rr
