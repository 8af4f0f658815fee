/*
 * Checks how anchors, pivot, anchoredPosition and sizeDelta turn into a screen rect, and how a
 * RectTransform stays in step with the Transform of its object. The parameterised suite covers
 * single rects directly under the canvas; the tests after it cover nesting, scale, SetSize and a
 * parent without a rect. World rects are read straight after a change, with no frame in between.
 * Where the Transform and anchoredPosition must agree, a test first calls Rect() or runs a frame.
 */
#include "engine/ui/RectTransform.h"

#include "tests/engine/ui/UiFixture.h"

#include <ostream>

namespace rr {

// Lives in rr rather than in the unnamed namespace below, because GoogleTest finds it by
// argument-dependent lookup in the namespace of UiRect.
std::ostream& operator<<(std::ostream& out, const UiRect& rect) {
    return out << "(" << rect.min.x << ", " << rect.min.y << ")-(" << rect.max.x << ", " << rect.max.y << ")";
}

namespace {

void ExpectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << actual;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << actual;
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << actual;
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << actual;
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 min, max; // expected screen rect on the 1080x1920 reference screen
};

// Joins the UiTest fixture with GoogleTest's parameter interface, so each case gets a fresh canvas
// and loop.
class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    const LayoutCase& c = GetParam();
    // Rect() creates a centre-anchored rect; the anchors and pivot of the case then replace those
    // defaults while position and size stay as given.
    RectTransform& rect = Rect("rect", c.anchoredPosition, c.sizeDelta);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    ExpectRect(rect.GetWorldRect(), c.min, c.max);
}

// The size is the anchor span plus sizeDelta, and the pivot point sits at anchoredPosition from
// the anchor. For "stretched with margins" that is 1080 - 40 = 1040 by 1920 - 60 = 1860, centred,
// which gives (20, 30)-(1060, 1890). For "stretched and shifted" the width is 1060 and the left
// edge moves to 10, so the right edge lands on 1070.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        LayoutCase{"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790}, {220, 1890}},
        LayoutCase{"stretched with margins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -60},
                   {20, 30},
                   {1060, 1890}},
        LayoutCase{"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 120}, {0, 50}, {1080, 170}},
        LayoutCase{"pivot at bottom right",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {1, 0},
                   {0, 0},
                   {200, 100},
                   {340, 960},
                   {540, 1060}},
        LayoutCase{
            "stretched and shifted", {0, 0}, {1, 1}, {0, 0}, {10, 0}, {-20, 0}, {10, 0}, {1070, 1920}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, and the
        // names must be unique within the suite, so two cases must not differ only in punctuation.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because std::isalnum is undefined for negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, NestedRectsLayOutInTheirParents) {
    RectTransform& panel = Rect("panel", {0, 0}, {600, 800}); // (240, 560)-(840, 1360)
    RectTransform& inner = Rect("inner", {0, 0}, {-20, -20}, &panel.GetTransform());
    inner.Stretch();
    // Stretch leaves the rect filling its parent with a zero sizeDelta, so the margin of 10 a side
    // has to be set after it.
    inner.sizeDelta = {-20, -20};
    RectTransform& badge = Rect("badge", {-10, -10}, {50, 50}, &inner.GetTransform());
    badge.anchorMin = badge.anchorMax = badge.pivot = glm::vec2(1.0f);

    ExpectRect(inner.GetWorldRect(), {250, 570}, {830, 1350});
    // The badge's top-right corner lies 10 units inside that of inner: 830 - 10 = 820 and 1350 -
    // 10 = 1340.
    ExpectRect(badge.GetWorldRect(), {770, 1290}, {820, 1340});

    // The parent grows: stretched and corner-anchored children follow it.
    panel.sizeDelta = {800, 800};
    ExpectRect(inner.GetWorldRect(), {150, 570}, {930, 1350});
    ExpectRect(badge.GetWorldRect(), {870, 1290}, {920, 1340});
}

// Both scales multiply to 0.25, so the 800 by 400 dialog covers 200 by 100 pixels. The button's
// offset shrinks with it, from 200 to 50 pixels, and its side from 100 to 25.
TEST_F(RectTransformTest, TransformScaleShrinksTheSubtreeAboutThePivot) {
    Screen::SetSize(540, 960); // the canvas scale applies too: 0.5
    RectTransform& dialog = Rect("dialog", {0, 0}, {800, 400});
    RectTransform& button = Rect("button", {200, 0}, {100, 100}, &dialog.GetTransform());
    dialog.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f}); // a pop-in tween halfway
    ExpectRect(dialog.GetWorldRect(), {270 - 100, 480 - 50}, {270 + 100, 480 + 50});
    ExpectRect(button.GetWorldRect(), {270 + 50 - 12.5f, 480 - 12.5f}, {270 + 50 + 12.5f, 480 + 12.5f});
}

TEST_F(RectTransformTest, TransformMovesAndAnchoredPositionStayInStep) {
    RectTransform& parent = Rect("parent", {0, 0}, {400, 400});
    RectTransform& coin = Rect("coin", {0, 0}, {50, 50}, &parent.GetTransform());
    coin.anchorMin = coin.anchorMax = glm::vec2(0.0f); // tied to the parent's bottom-left corner
    coin.anchoredPosition = {30, 40};
    loop.RunFrames(1);
    // Local position is the pivot relative to the parent's pivot (its centre).
    EXPECT_EQ(glm::vec2(coin.GetTransform().LocalPosition()), glm::vec2(-200 + 30, -200 + 40));

    // Moved through its Transform (a coin flying in): anchoredPosition follows.
    coin.GetTransform().SetPosition({540 + 100, 960 - 100, 0});
    // Called for its effect: it takes the move made on the Transform into anchoredPosition before
    // the field is read.
    coin.Rect();
    // The parent's bottom-left corner is at (340, 760) on screen, so the point (640, 860) is (300,
    // 100) from the anchor.
    EXPECT_EQ(coin.anchoredPosition, glm::vec2(300, 100));

    // Moved through anchoredPosition: the Transform follows.
    coin.anchoredPosition = {0, 0};
    loop.RunFrames(1);
    EXPECT_EQ(glm::vec2(coin.GetTransform().Position()), glm::vec2(340, 760));

    // Both at once: anchoredPosition wins.
    coin.anchoredPosition = {10, 10};
    coin.GetTransform().SetLocalPosition({0, 0, 0});
    coin.Rect();
    EXPECT_EQ(glm::vec2(coin.GetTransform().LocalPosition()), glm::vec2(-190, -190));

    // The parent resizes: the offset from the anchor is what stays.
    parent.sizeDelta = {600, 600};
    coin.Rect();
    EXPECT_EQ(coin.anchoredPosition, glm::vec2(10, 10));
    // Half the parent's size is now 300, so the same offset of 10 gives -300 + 10 = -290.
    EXPECT_EQ(glm::vec2(coin.GetTransform().LocalPosition()), glm::vec2(-290, -290));
}

// SetSize solves for sizeDelta by taking away the span of the anchors. They cover half of 400
// across and the full 300 upwards, so 260 - 200 = 60 and 100 - 300 = -200.
TEST_F(RectTransformTest, SetSizeGivesTheRectThatSizeUnderAnyAnchors) {
    RectTransform& parent = Rect("parent", {0, 0}, {400, 300});
    RectTransform& bar = Rect("bar", {0, 0}, {0, 0}, &parent.GetTransform());
    bar.anchorMin = {0.25f, 0};
    bar.anchorMax = {0.75f, 1};
    bar.SetSize({260, 100});
    EXPECT_EQ(bar.Size(), glm::vec2(260, 100));
    EXPECT_EQ(bar.sizeDelta, glm::vec2(60, -200));
}

TEST_F(RectTransformTest, APlainParentCountsAsAnEmptyRectAtItsOrigin) {
    GameObject& group = loop.GetScene().CreateGameObject("group", &CanvasTransform());
    group.GetTransform().SetLocalPosition({100, 0, 0});
    RectTransform& child = Rect("child", {0, 0}, {100, 100}, &group.GetTransform());
    child.Stretch(); // stretching over nothing leaves nothing
    EXPECT_EQ(child.Size(), glm::vec2(0, 0));
    child.sizeDelta = {100, 100};
    // The anchors still span 0 to 1, but over an empty parent they meet at its origin, 540 + 100 =
    // 640 across, and the child is centred there.
    ExpectRect(child.GetWorldRect(), {590, 910}, {690, 1010});
    // The canvas is found even though the direct parent has no RectTransform.
    EXPECT_EQ(child.GetCanvas(), canvas);
}

} // namespace
} // namespace rr
