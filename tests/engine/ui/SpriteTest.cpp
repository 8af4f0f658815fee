/*
 * Checks the quads that a Sprite adds to a QuadBatch, for sprites made of layers, sprites made of
 * an icon glyph, and empty ones. Each test draws straight into a batch of its own, without a
 * canvas or frame loop, and then reads the quads back. Apart from the empty-rect test, drawing
 * goes into the wide rect below, so the fit to a centred square shows up in the coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

const UiRect kWide{{100, 20}, {300, 120}}; // 200 by 100: the square is 100 wide, centred

// Layer corners, radius and outline width are fractions of the square's side. With a side of 100
// from (150, 20), the corner (0.25, 0.5) lands on (175, 70) and an outline of 0.05 becomes 5
// units.
TEST(SpriteTest, LayersFillTheCentredSquareInTheirColoursTimesTheTint) {
    const Sprite sprite({SpriteLayer{{0, 0}, {1, 1}, {1, 0.5f, 0, 1}, 0.5f},
                         SpriteLayer{{0.25f, 0.5f}, {0.75f, 1}, {0, 0, 1, 1}, 0.1f, 0.05f, {1, 1, 1, 1}}});
    QuadBatch batch;
    sprite.Draw(kWide, {0.5f, 1, 1, 0.5f}, batch);
    ASSERT_EQ(batch.quads.size(), 2u);
    EXPECT_EQ(batch.quads[0].min, glm::vec2(150, 20));
    EXPECT_EQ(batch.quads[0].max, glm::vec2(250, 120));
    EXPECT_EQ(batch.quads[0].cornerRadius, 50.0f);
    EXPECT_EQ(batch.quads[0].colour, glm::vec4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(batch.quads[1].min, glm::vec2(175, 70));
    EXPECT_EQ(batch.quads[1].max, glm::vec2(225, 120));
    EXPECT_EQ(batch.quads[1].outlineWidth, 5.0f);
    EXPECT_EQ(batch.quads[1].outlineColour, glm::vec4(0.5f, 1, 1, 0.5f));
}

TEST(SpriteTest, AGlyphDrawsInTheTintAndAMissingOneAsAFrame) {
    ASSERT_TRUE(FontAtlas::Get(FontFace::Icons).Loaded()) << "install fonts-font-awesome (scripts/setup)";
    struct Case {
        const char* name;
        Sprite sprite;
        bool textured;
    };
    for (const Case& c :
         {Case{"heart", Sprite(U'\uF004'), true}, Case{"not in the font", Sprite(U'\uE000'), false},
          Case{"empty", Sprite(), false}}) {
        SCOPED_TRACE(c.name);
        QuadBatch batch;
        c.sprite.Draw(kWide, {0, 1, 0, 1}, batch);
        ASSERT_EQ(batch.quads.size(), 1u);
        const Quad& quad = batch.quads[0];
        EXPECT_EQ(quad.texture != 0, c.textured);
        // A frame carries the tint in its outline colour, a glyph in its fill colour.
        EXPECT_EQ(c.textured ? quad.colour : quad.outlineColour, glm::vec4(0, 1, 0, 1));
        // The glyph's own shape decides its exact extent, so the check is only that it stays
        // inside the centred square.
        EXPECT_GE(quad.min.x, 150.0f);
        EXPECT_LE(quad.max.x, 250.0f);
        EXPECT_GE(quad.min.y, 20.0f);
        EXPECT_LE(quad.max.y, 120.0f);
    }
}

// The first rect has no width, the second no height; either is enough to draw nothing.
TEST(SpriteTest, AnEmptyRectDrawsNothing) {
    QuadBatch batch;
    Sprite({SpriteLayer{{0, 0}, {1, 1}, {1, 1, 1, 1}}}).Draw({{10, 10}, {10, 50}}, glm::vec4(1), batch);
    Sprite(U'\uF004').Draw({{10, 10}, {40, 10}}, glm::vec4(1), batch);
    EXPECT_TRUE(batch.quads.empty());
}

} // namespace
} // namespace rr
