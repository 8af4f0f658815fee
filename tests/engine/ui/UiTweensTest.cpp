/*
 * Runs UI tweens through the frame loop and checks the widget's own values part way and at the
 * end. The frame counts rely on a fixed step of a sixtieth of a second, so 15 frames are half of a
 * 0.5 second tween. Linear ease is set wherever a half-way value is expected.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace rr {
namespace {

using UiTweensTest = UiTest;

TEST_F(UiTweensTest, FadeMovesOpacityToItsEndAndStopsWhenKilled) {
    Image& image = Panel("background", {0, 0}, {100, 100});
    image.colour = {0.2f, 0.3f, 0.4f, 1.0f};
    UiTweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
    loop.RunFrames(15);
    EXPECT_NEAR(image.Opacity(), 0.5f, 1e-3f);
    EXPECT_EQ(glm::vec3(image.colour), glm::vec3(0.2f, 0.3f, 0.4f)) << "only the alpha moves";
    loop.RunFrames(15);
    EXPECT_FLOAT_EQ(image.Opacity(), 0.0f);

    UiTweens::Fade(image, 1.0f, 1.0f);
    loop.RunFrames(3);
    const float stopped = image.Opacity();
    // One tween is killed: the first fade has already finished and no longer counts.
    EXPECT_EQ(Tweens::Kill(image), 1);
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(image.Opacity(), stopped);
}

TEST_F(UiTweensTest, SliderValueNotifiesEachStep) {
    Slider& slider = Panel("bonusBar", {0, 0}, {500, 50}).GetGameObject().AddComponent<Slider>();
    std::vector<float> values;
    slider.onValueChanged.AddListener([&values](float value) { values.push_back(value); });
    UiTweens::SliderValue(slider, 1.0f, 0.1f).SetEase(Ease::Linear); // six frames
    loop.RunFrames(10);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // Ten frames are run but the tween lasts six, so the remaining four must not notify.
    EXPECT_EQ(values.size(), 6u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(UiTweensTest, AnchorPosMovesTheTransformWithEveryStep) {
    RectTransform& rect = Rect("dialogWin", {0, -2000}, {800, 1000});
    UiTweens::AnchorPos(rect, {0, 0}, 0.5f).SetEase(Ease::Linear);
    loop.RunFrames(15);
    EXPECT_NEAR(rect.anchoredPosition.y, -1000.0f, 1e-2f);
    // The canvas centre is at y 960, so an anchored y of -1000 is a transform y of -40.
    EXPECT_NEAR(rect.GetTransform().Position().y, 960.0f - 1000.0f, 1e-2f);
    loop.RunFrames(15);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 0));
    EXPECT_NEAR(rect.GetTransform().Position().y, 960.0f, 1e-3f);
}

TEST_F(UiTweensTest, AnchorPosStartsFromWhereATransformMoveLeftIt) {
    RectTransform& rect = Rect("coin", {0, 0}, {50, 50});
    loop.RunFrames(1);
    rect.GetTransform().SetPosition({540 + 300, 960, 0}); // moved by a world-space tween, say
    UiTweens::AnchorPos(rect, {0, 0}, 1.0f).SetEase(Ease::Linear);
    loop.RunFrames(1); // first update captures the start: 300
    loop.RunFrames(29);
    // 300 units over 60 frames is 5 a frame, so the tolerance of 1 also shows that the capturing
    // frame counts as a step. Starting from the old anchored position of 0 would give no movement
    // at all.
    EXPECT_NEAR(rect.anchoredPosition.x, 150.0f, 1.0f);
}

} // namespace
} // namespace rr
