/*
 * Works sliders and toggles by pointer and by code, and checks their value, their look and what
 * their listeners hear. The widgets find their parts among their children, so those are built
 * before the Slider or Toggle is added. Listeners append to a vector, which makes a missing or an
 * extra notification as visible as a wrong value. The last test takes the event type alone and
 * changes its listener list during a call.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace rr {
namespace {

class WidgetsTest : public UiTest {
protected:
    // A 1000-unit track centred on screen, a fill and a handle, as a volume bar is built.
    Slider& MakeSlider(const std::string& name) {
        Image& track = Panel(name, {0, 0}, {1000, 60});
        RectTransform& fill = Rect("Fill", {0, 0}, {0, 0}, &track.GetTransform());
        fill.Stretch();
        fill.pivot = {0, 0.5f};
        fill.GetGameObject().AddComponent<Image>();
        RectTransform& handle = Rect("Handle", {0, 0}, {80, 80}, &track.GetTransform());
        handle.GetGameObject().AddComponent<Image>();
        // Added once the fill and handle exist: nothing here assigns fillRect or handleRect, the
        // slider picks them up itself.
        Slider& slider = track.GetGameObject().AddComponent<Slider>();
        slider.onValueChanged.AddListener([this](float value) { values.push_back(value); });
        return slider;
    }
    // Screen point at a fraction of the track, whose left end is at -500: 0.25 gives -250 and 0.75
    // gives 250.
    static glm::vec2 OnTrack(float fraction) { return At({-500 + 1000 * fraction, 0}); }

    std::vector<float> values;
};

TEST_F(WidgetsTest, DraggingASliderSetsItsValueAndFill) {
    Slider& slider = MakeSlider("volumeBar");
    RectTransform& fill = *slider.fillRect;
    RectTransform& handle = *slider.handleRect;

    Press(OnTrack(0.25f));
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    MoveTo(OnTrack(0.75f));
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    EXPECT_NEAR(fill.GetWorldRect().max.x, OnTrack(0.75f).x, 1e-3f);
    EXPECT_NEAR(handle.GetWorldRect().Center().x, OnTrack(0.75f).x, 1e-3f);
    MoveTo(At({800, 400})); // far off the track: the drag still steers, clamped
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    ReleaseAt(At({800, 400}));
    MoveTo(OnTrack(0.1f)); // released: moves no longer steer
    // Three entries: neither the release, which leaves the value at 1, nor the move after it
    // notifies.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(WidgetsTest, ANonInteractableSliderShowsItsValueButIgnoresThePointer) {
    Slider& slider = MakeSlider("loadBar");
    slider.interactable = false;
    // interactable holds back only the pointer; setting the value from code still works and
    // notifies.
    slider.SetValue(0.4f);
    Press(OnTrack(0.9f));
    MoveTo(OnTrack(0.95f));
    ReleaseAt(OnTrack(0.95f));
    EXPECT_FLOAT_EQ(slider.Value(), 0.4f);
    EXPECT_EQ(values, (std::vector<float>{0.4f}));
    EXPECT_NEAR(slider.fillRect->GetWorldRect().max.x, OnTrack(0.4f).x, 1e-3f);

    // Out of range on purpose: the value is clamped to 1 here too, and the listener stays silent.
    slider.SetValueWithoutNotify(2.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(WidgetsTest, AToggleFlipsOnClickAndShowsItsCheckmark) {
    Image& box = Panel("vibration", {0, 0}, {120, 120});
    Image& mark = Panel("Checkmark", {0, 0}, {80, 80}, &box.GetTransform());
    // Keeps the mark out of hit tests, so the tap reaches the box below it.
    mark.raycastTarget = false;
    Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
    std::vector<bool> states;
    toggle.onValueChanged.AddListener([&states](bool on) { states.push_back(on); });
    ASSERT_EQ(toggle.graphic.Get(), &mark);

    // The toggle starts on, so the first tap turns it off.
    Tap(At({0, 0}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.Enabled());
    Tap(At({0, 0}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    toggle.SetIsOnWithoutNotify(false);
    // Already off after the silent call, so this is no change and adds no third entry to states.
    toggle.SetIsOn(false);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, AClonedSliderDrivesItsOwnFill) {
    Slider& original = MakeSlider("progress");
    original.SetValue(0.3f);
    GameObject& copy = loop.GetScene().Clone(original.GetGameObject(), &CanvasTransform());
    Slider& clone = *copy.GetComponent<Slider>();
    Transform* fill = copy.GetTransform().Find("Fill");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(clone.fillRect.Get(), nullptr);
    // The clone's reference must point at the fill inside the copy; if it still pointed at the
    // original's, moving one slider would redraw the other.
    EXPECT_EQ(&clone.fillRect->GetGameObject(), &fill->GetGameObject());
    EXPECT_FLOAT_EQ(clone.Value(), 0.3f);
    clone.SetValue(0.9f);
    // The fill shows the value through its right anchor, so comparing the two anchors proves the
    // sliders are independent.
    EXPECT_FLOAT_EQ(original.fillRect->anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(clone.fillRect->anchorMax.x, 0.9f);
    EXPECT_EQ(clone.onValueChanged.ListenerCount(), 0u) << "listeners belong to the original";
}

TEST(UiEventTest, ListenersMayRemoveListenersWhileTheEventRuns) {
    UiEvent<int> event;
    std::vector<std::string> heard;
    // Captured by reference, because the listener's id is known only after the first listener has
    // been added.
    int second = 0;
    event.AddListener([&](int value) {
        heard.push_back("first " + std::to_string(value));
        event.RemoveListener(second); // has not run yet: skipped
        event.AddListener([&](int) { heard.push_back("late"); });
    });
    second = event.AddListener([&](int) { heard.push_back("second"); });
    event.Invoke(1);
    // Neither the removed listener nor the one added during the call is heard in that same call.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1"}));
    heard.clear();
    event.RemoveAllListeners();
    event.Invoke(2);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace rr
