/*
 * Checks text layout at two levels: LayOutText directly, for wrapping, alignment, inline sprites
 * and UTF-8, and the Text component on a canvas, for preferred width and the quads it draws.
 * Expected widths are mostly measured from the real font through Width rather than written as
 * numbers, so the tests do not depend on its metrics. Inline sprites come from the shared
 * TextSprites registry, which ScopedTextSprites fills for the length of a test and then empties.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/TextureRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSprites.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>

namespace rr {
namespace {

constexpr float kSize = 40.0f;

// Three inline sprites for the tests that lay them out, gone again after.
// The first is a bright square of layers, the others glyphs.
struct ScopedTextSprites {
    ScopedTextSprites() {
        TextSprites::Set({Sprite({SpriteLayer{{0, 0}, {1, 1}, {1.0f, 0.8f, 0.2f, 1.0f}}}), Sprite(U'\uF004'),
                          Sprite(U'\uF013')});
    }
    // The registry outlives a test, so it is emptied in the destructor, which also runs when a
    // failed ASSERT leaves the test early.
    ~ScopedTextSprites() { TextSprites::Set({}); }
};

// The last argument of LayOutText is the scale, fixed here at one pixel per unit.
TextLayout Lay(const std::string& text, glm::vec2 box, TextAlign align = TextAlign::UpperLeft,
               bool wrap = true) {
    TextStyle style;
    style.fontSize = kSize;
    style.alignment = align;
    style.wrap = wrap;
    return LayOutText(text, style, box, 1.0f);
}

// The empty box has no effect on the measured width because wrapping is off.
float Width(const std::string& text) {
    return Lay(text, {0, 0}, TextAlign::UpperLeft, false).size.x;
}

TEST(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    // The box is one unit wider than the second line. The two ASSERTs confirm that the font in use
    // really forces the break after "two"; without that the line checks below would mean nothing.
    const float box = Width("three four") + 1.0f;
    ASSERT_GT(Width("one two three"), box);
    ASSERT_LT(Width("one two"), box);
    const TextLayout layout = Lay("one two three four", {box, 500});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, Width("one two"));
    // The space at the break counts towards neither line's width.
    EXPECT_FLOAT_EQ(layout.lines[1].width, Width("three four"));
    EXPECT_LE(layout.size.x, box);

    // A box exactly as wide as the text keeps it on one line.
    EXPECT_EQ(Lay("one two three four", {Width("one two three four"), 500}).lines.size(), 1u);
    // Without wrapping the line overflows the box.
    EXPECT_EQ(Lay("one two three four", {box, 500}, TextAlign::UpperLeft, false).lines.size(), 1u);
}

TEST(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    // Half a unit of slack lets five letters fit but not a sixth.
    const TextLayout layout = Lay("abcdefghij", {Width("abcde") + 0.5f, 500});
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, Width("abcde"));
    // Breaking inside a word loses no letters and adds no hyphen.
    EXPECT_EQ(layout.glyphs.size(), 10u);
}

TEST(TextLayoutTest, NewlinesAlwaysBreakAndLinesStepByTheLineHeight) {
    const TextLayout layout = Lay("a\nb\n", {1000, 500});
    ASSERT_EQ(layout.lines.size(), 3u) << "a trailing newline opens an empty line";
    // Baselines are measured upwards, so the earlier line has the larger value and the step is
    // positive.
    const float step = layout.lines[0].baseline - layout.lines[1].baseline;
    EXPECT_GT(step, kSize);
    EXPECT_FLOAT_EQ(layout.lines[1].baseline - layout.lines[2].baseline, step);
    EXPECT_EQ(layout.lines[2].width, 0.0f);
}

// The factors say what share of the free space lies left of the line and below the block.
struct AlignCase {
    TextAlign align;
    float horizontal; // 0 left, 0.5 centre, 1 right
    float vertical;   // 1 top, 0.5 middle, 0 bottom
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheBlockInTheBox) {
    const glm::vec2 box{600, 300};
    const TextLayout layout = Lay("Hi there", box, GetParam().align);
    ASSERT_EQ(layout.lines.size(), 1u);
    const float width = layout.lines[0].width;
    EXPECT_NEAR(layout.lines[0].left, (box.x - width) * GetParam().horizontal, 1e-3f);

    const int bucket = FontAtlas::SizeBucket(kSize);
    // Font metrics are in pixels of the bucket size, so the ascent is scaled back to the 40-unit
    // text.
    const float ascent = FontAtlas::Get(FontFace::Bold).Metrics(bucket).ascent * kSize / bucket;
    const float blockTop = layout.lines[0].baseline + ascent;
    // The top of the block is its height plus the share of free space below it: the full box
    // height of 300 for the upper alignments, and just layout.size.y for the lower ones.
    EXPECT_NEAR(blockTop, layout.size.y + (box.y - layout.size.y) * GetParam().vertical, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    NineWays, TextAlignTest,
    ::testing::Values(AlignCase{TextAlign::UpperLeft, 0, 1}, AlignCase{TextAlign::UpperCenter, 0.5f, 1},
                      AlignCase{TextAlign::UpperRight, 1, 1}, AlignCase{TextAlign::MiddleLeft, 0, 0.5f},
                      AlignCase{TextAlign::MiddleCenter, 0.5f, 0.5f},
                      AlignCase{TextAlign::MiddleRight, 1, 0.5f}, AlignCase{TextAlign::LowerLeft, 0, 0},
                      AlignCase{TextAlign::LowerCenter, 0.5f, 0}, AlignCase{TextAlign::LowerRight, 1, 0}));

TEST(TextLayoutTest, TheSpriteTagAdvancesByTheIconWidth) {
    const ScopedTextSprites sprites;
    const TextLayout plain = Lay("1 1", {1000, 200});
    const TextLayout tagged = Lay("1 <sprite=0>1", {1000, 200});
    // Spaces advance the line but produce no glyph, so "1 1" has two.
    ASSERT_EQ(plain.glyphs.size(), 2u);
    ASSERT_EQ(tagged.glyphs.size(), 2u) << "the tag draws no letters";
    ASSERT_EQ(tagged.icons.size(), 1u);
    EXPECT_EQ(tagged.icons[0].sprite, 0u);
    // No kerning pair spans the sprite, so the shift is exactly its advance.
    EXPECT_NEAR(tagged.glyphs[1].min.x - plain.glyphs[1].min.x, kSpriteAdvance * kSize, 1e-3f);
    const LaidIcon& icon = tagged.icons[0];
    EXPECT_NEAR(icon.max.y - icon.min.y, kSize, 1e-3f) << "as tall as the text";
    EXPECT_GT(icon.min.x, plain.glyphs[0].max.x);
    EXPECT_LT(icon.max.x, tagged.glyphs[1].min.x);
    EXPECT_NEAR(tagged.size.x - plain.size.x, kSpriteAdvance * kSize, 1e-3f);
}

// A tag that is not recognised yields one glyph for each of its characters: ten for "<sprite=0>",
// four for "<b>x". With three sprites registered the valid indices are 0 to 2.
TEST(TextLayoutTest, UnknownTagsAreDrawnAsWritten) {
    EXPECT_EQ(Lay("<sprite=0>", {1000, 200}).glyphs.size(), 10u) << "no sprites registered yet";
    const ScopedTextSprites sprites;
    EXPECT_EQ(Lay("<sprite=3>", {1000, 200}).glyphs.size(), 10u) << "one past the registered ones";
    EXPECT_EQ(Lay("<sprite=9>", {1000, 200}).glyphs.size(), 10u);
    EXPECT_EQ(Lay("<b>x", {1000, 200}).glyphs.size(), 4u);
    EXPECT_EQ(Lay("<sprite=2>", {1000, 200}).icons.at(0).sprite, 2u);
}

TEST(TextLayoutTest, MultibyteCharactersAreOneGlyphEach) {
    const TextLayout layout = Lay("\xC3\xA9\xE2\x82\xAC\xC3\x9F", {1000, 200}); // é€ß: 7 bytes
    EXPECT_EQ(layout.glyphs.size(), 3u);
    // At one pixel per unit the 40-unit text uses the 40-pixel glyphs as they are.
    EXPECT_FLOAT_EQ(Width("\xC3\xA9"), FontAtlas::Get(FontFace::Bold).GetGlyph(0xE9, 40).advance);
}

class TextTest : public UiTest {
protected:
    // Being a member, it keeps the sprites registered for the whole of each TextTest.
    ScopedTextSprites sprites;
};

TEST_F(TextTest, PreferredWidthDoesNotDependOnTheScreen) {
    RectTransform& rect = Rect("label", {0, 0}, {100, 100});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.text = "Collect 250 <sprite=0>";
    text.fontSize = 60;
    const float atReference = text.PreferredWidth();
    Screen::SetSize(540, 960); // glyphs now come from a bucket half as large
    // The width is in canvas units, so halving the screen may change it only by rounding.
    EXPECT_NEAR(text.PreferredWidth(), atReference, 1e-2f);
    EXPECT_GT(atReference, 100.0f) << "preferred width ignores the rect's width";
}

TEST_F(TextTest, GlyphsMapTexelToPixelOnAScaledCanvas) {
    Screen::SetSize(540, 960); // scale 0.5: a 48-unit text is 24 pixels tall on screen
    RectTransform& rect = Rect("label", {0, 0}, {600, 200});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.text = "Sharp";
    text.fontSize = 48;
    QuadBatch batch;
    canvas->BuildQuads(batch);
    ASSERT_EQ(batch.quads.size(), 5u);
    for (const Quad& quad : batch.quads) {
        const Texture* texture = TextureRegistry::Get(quad.texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(quad.alphaTexture);
        // The size of the sampled area in texels. The absolute value allows for texture
        // coordinates that run opposite to the quad's axes.
        const glm::vec2 texels =
            glm::abs(quad.uvMax - quad.uvMin) * glm::vec2(texture->width, texture->height);
        // Equal sizes in texels and pixels mean that the glyph is not resampled, which would blur
        // it.
        EXPECT_NEAR(quad.max.x - quad.min.x, texels.x, 1e-3f);
        EXPECT_NEAR(quad.max.y - quad.min.y, texels.y, 1e-3f);
        EXPECT_EQ(quad.min, glm::round(quad.min)) << "on whole pixels";
    }
}

// Quads are drawn in batch order, so the outline copies must come first or they would cover the
// digit.
TEST_F(TextTest, OutlineCopiesGoUnderTheTextAndSpritesKeepTheirColours) {
    RectTransform& rect = Rect("txtCoin", {0, 0}, {600, 200});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.text = "5<sprite=0>";
    text.colour = {0, 0, 0, 1};
    text.outlineWidth = 3;
    text.outlineColour = {1, 1, 1, 1};
    QuadBatch batch;
    canvas->BuildQuads(batch);
    // 8 outline copies of the '5', the '5', then the sprite's layer.
    ASSERT_GT(batch.quads.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(batch.quads[i].colour, glm::vec4(1, 1, 1, 1));
    }
    EXPECT_EQ(batch.quads[8].colour, glm::vec4(0, 0, 0, 1));
    // The sprite's layer has red 1.0; multiplied by the black text colour it would come out as 0.
    EXPECT_GT(batch.quads[9].colour.r, 0.5f) << "a black label does not blacken its sprite";
}

} // namespace
} // namespace rr
