/*
 * Sets the screen size, builds small UI trees and checks the pixels and quads a canvas makes of
 * them. Lengths are given in canvas units, and the scale factor, taken from the screen size and
 * the match value, turns them into pixels. World positions are read only after a frame has run the
 * layout, whereas BuildQuads is called directly after a change. The fixture supplies the main
 * canvas, the frame loop and the helpers that create rects and panels.
 */
#include "engine/ui/Canvas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

namespace rr {
namespace {

// match is an input here: 0 follows the width, 1 the height, and values between blend the two.
// scale is the expected factor, (width / 1080)^(1 - match) * (height / 1920)^match.
struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleIsTheGeometricBlendOfWidthAndHeightRatios) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The canvas size in its own units times the scale must give back the screen: 540 x 960 at 0.5
    // is a canvas of 1080 x 1920.
    const glm::vec2 size = canvas->Size();
    EXPECT_NEAR(size.x * c.scale, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(size.y * c.scale, static_cast<float>(c.height), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f}, // the reference
                                           ScaleCase{540, 960, 0.0f, 0.5f},   // the default window
                                           ScaleCase{540, 960, 1.0f, 0.5f},
                                           ScaleCase{1080, 2340, 0.0f, 1.0f}, // tall phone
                                           ScaleCase{1080, 2340, 1.0f, 2340.0f / 1920.0f},
                                           ScaleCase{1080, 2340, 0.5f, 1.1039701f}, // sqrt(1 * 1.21875)
                                           ScaleCase{1536, 2048, 1.0f, 2048.0f / 1920.0f}, // tablet
                                           ScaleCase{1536, 2048, 0.0f, 1536.0f / 1080.0f},
                                           ScaleCase{720, 1600, 0.0f, 720.0f / 1080.0f}));

// Here match is the expected result, not an input as in ScaleCase.
struct AspectCase {
    int width, height;
    float match;
};

class CanvasAspectTest : public UiTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CanvasAspectTest, ScreensBelowTwiceAsTallAsWideMatchHeight) {
    const AspectCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    // Starts from a value that is neither possible answer, so the test fails if MatchByAspect
    // leaves the field alone.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->MatchByAspect(2.0f);
    EXPECT_EQ(canvas->matchWidthOrHeight, c.match);
}

// The ratio is height over width: 960 / 540 is about 1.78, below 2, so height is matched, while
// 2340 / 1080 is about 2.17 and width is matched. A landscape screen has a ratio of 0.5 and so
// matches height too.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasAspectTest,
                         ::testing::Values(AspectCase{540, 960, 1.0f}, AspectCase{1536, 2048, 1.0f},
                                           AspectCase{1080, 2160, 0.0f}, // exactly 2: width
                                           AspectCase{1080, 2340, 0.0f}, AspectCase{2000, 1000, 1.0f}));

using CanvasTest = UiTest;

TEST_F(CanvasTest, WorldPositionsUnderTheCanvasAreScreenPixels) {
    Screen::SetSize(540, 960); // scale 0.5
    RectTransform& corner = Rect("corner", {0, 0}, {100, 100});
    // With anchors and pivot all at (1, 1), anchoredPosition is the offset from the screen's top
    // right corner to the rect's own, and the transform sits at that corner.
    corner.anchorMin = corner.anchorMax = corner.pivot = glm::vec2(1.0f);
    corner.anchoredPosition = {-100, -200}; // canvas units: 50, 100 pixels
    // The layout runs as part of a frame; the transform's position is read only after it.
    loop.RunFrames(1);
    const glm::vec3 world = corner.GetTransform().Position();
    EXPECT_NEAR(world.x, 540.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(world.y, 960.0f - 100.0f, 1e-3f);

    // A resize moves it with the corner on the next layout, as the anchors say.
    Screen::SetSize(1080, 1920);
    loop.RunFrames(1);
    EXPECT_NEAR(corner.GetTransform().Position().x, 1080.0f - 100.0f, 1e-3f);
    // Layout moves the transform but must not write back to the authored offset.
    EXPECT_EQ(corner.anchoredPosition, glm::vec2(-100, -200));
}

// Each panel in these tests has its own colour, so this list shows both which panels were drawn
// and in what order.
std::vector<glm::vec4> Colours(const QuadBatch& batch) {
    std::vector<glm::vec4> colours;
    for (const Quad& quad : batch.quads) {
        colours.push_back(quad.colour);
    }
    return colours;
}

TEST_F(CanvasTest, QuadsFollowHierarchyOrderAndSkipWhatIsHidden) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    Image& back = Panel("back", {0, 0}, {400, 400});
    back.colour = red;
    Image& child = Panel("child", {0, 0}, {100, 100}, &back.GetTransform());
    child.colour = green;
    Image& front = Panel("front", {50, 50}, {400, 400});
    front.colour = blue;
    Image& hidden = Panel("hidden", {0, 0}, {10, 10}, &front.GetTransform());
    hidden.colour = grey;

    QuadBatch batch;
    canvas->BuildQuads(batch);
    // Depth first, parent before child: green belongs to the red panel, so it comes before blue.
    EXPECT_EQ(Colours(batch), (std::vector<glm::vec4>{red, green, blue, grey}));

    // Covers both ways of hiding: an inactive object and a disabled component on an active one.
    hidden.GetGameObject().SetActive(false);
    child.SetEnabled(false);
    // Emptied before each build so that the check sees only the quads of the next call.
    batch.quads.clear();
    canvas->BuildQuads(batch);
    EXPECT_EQ(Colours(batch), (std::vector<glm::vec4>{red, blue}));

    // Sibling order is drawing order.
    back.GetTransform().SetAsLastSibling();
    batch.quads.clear();
    canvas->BuildQuads(batch);
    EXPECT_EQ(Colours(batch), (std::vector<glm::vec4>{blue, red}));
}

TEST_F(CanvasTest, CanvasesStackBySortingOrder) {
    Panel("low", {0, 0}, {10, 10}).colour = {1, 0, 0, 1};
    GameObject& topObject = loop.GetScene().CreateGameObject("Top");
    Canvas& top = topObject.AddComponent<Canvas>();
    top.sortingOrder = 5;
    Panel("high", {0, 0}, {10, 10}, &topObject.GetTransform()).colour = {0, 0, 1, 1};
    // The fixture's canvas gets the higher order although the other one was created later, so
    // drawing in creation order would fail. Lower orders come first in the batch and end up
    // underneath.
    canvas->sortingOrder = 10;

    QuadBatch batch;
    Canvas::BuildAllQuads(batch);
    EXPECT_EQ(Colours(batch), (std::vector<glm::vec4>{{0, 0, 1, 1}, {1, 0, 0, 1}}));
}

TEST_F(CanvasTest, ImageLengthsScaleToPixelsAndOpacityFadesEveryPart) {
    Screen::SetSize(540, 960); // half the reference: every canvas length halves
    Image& image = Panel("card", {0, 0}, {400, 200});
    image.cornerRadius = 40;
    image.outlineWidth = 8;
    image.outlineColour = {0, 0, 0, 1};
    image.shadowSize = 20;
    image.shadowOffset = {0, -10};
    image.shadowColour = {0, 0, 0, 0.4f};
    image.colour = {1, 1, 1, 0.5f};

    QuadBatch batch;
    canvas->BuildQuads(batch);
    // Outline and shadow are part of the image's one quad. This has to be an assert, since
    // quads[0] on an empty batch would be undefined.
    ASSERT_EQ(batch.quads.size(), 1u);
    const Quad& quad = batch.quads[0];
    // The panel is centred on the screen at (270, 480), and its 400 x 200 units become 200 x 100
    // pixels, half of that to each side.
    EXPECT_EQ(quad.min, glm::vec2(270 - 100, 480 - 50));
    EXPECT_EQ(quad.max, glm::vec2(270 + 100, 480 + 50));
    EXPECT_FLOAT_EQ(quad.cornerRadius, 20);
    EXPECT_FLOAT_EQ(quad.outlineWidth, 4);
    EXPECT_FLOAT_EQ(quad.shadowSize, 10);
    EXPECT_EQ(quad.shadowOffset, glm::vec2(0, -5));
    // The image's own alpha of 0.5 multiplies the other colours: outline 1 * 0.5, shadow 0.4 * 0.5
    // = 0.2.
    EXPECT_FLOAT_EQ(quad.outlineColour.a, 0.5f);
    EXPECT_FLOAT_EQ(quad.shadowColour.a, 0.2f);

    image.SetOpacity(0.0f); // fully faded: nothing to draw
    batch.quads.clear();
    canvas->BuildQuads(batch);
    EXPECT_TRUE(batch.quads.empty());
}

TEST_F(CanvasTest, NativeSizeIsTheSpritePartInPixels) {
    const std::uint32_t sprite =
        TextureRegistry::Register(64, 32, 4, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    Image& image = Panel("sprite", {0, 0}, {10, 10});
    image.sprite = sprite;
    // Half of the 64 pixel width and the full height of 32 give a square of 32 x 32.
    image.uvMax = {0.5f, 1.0f};
    image.SetNativeSize();
    EXPECT_EQ(image.GetComponent<RectTransform>()->Size(), glm::vec2(32, 32));

    // Under stretch anchors the rect itself, not sizeDelta, gets the size.
    RectTransform& rect = *image.GetComponent<RectTransform>();
    // The anchors now span the parent's width, which counts towards the rect's size, so
    // sizeDelta.x has to be 32 minus that width.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    image.SetNativeSize();
    EXPECT_EQ(rect.Size(), glm::vec2(32, 32));

    LogCapture log;
    Panel("plain", {0, 0}, {10, 10}).SetNativeSize();
    EXPECT_TRUE(log.Contains("has no sprite"));
}

} // namespace
} // namespace rr
