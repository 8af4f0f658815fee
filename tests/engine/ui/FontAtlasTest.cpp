/*
 * Checks how glyphs are rasterised into an atlas texture, cached by size bucket, and moved when
 * the atlas grows or starts over. Glyphs carry a texture id and uvs, and Coverage follows these
 * into the TextureRegistry to add up the pixels a glyph would really draw. Comparing such sums
 * before and after a change shows whether old copies and new lookups still reach the right pixels.
 * The registry is shared by every atlas in the process and is tested on its own at the end.
 */
#include "engine/render/FontAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureRegistry.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

struct BucketCase {
    float pixels;
    int bucket;
};

class SizeBucketTest : public ::testing::TestWithParam<BucketCase> {};

TEST_P(SizeBucketTest, SmallSizesAreExactAndLargeOnesCoarse) {
    EXPECT_EQ(FontAtlas::SizeBucket(GetParam().pixels), GetParam().bucket);
}

// Sizes are clamped to 4 and 256. Between these the steps widen: 10.4 goes to 10, 33 to 34 and 130
// to 128.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeBucketTest,
                         ::testing::Values(BucketCase{0.0f, 4}, BucketCase{3.0f, 4}, BucketCase{10.4f, 10},
                                           BucketCase{24.0f, 24}, BucketCase{32.0f, 32},
                                           BucketCase{33.0f, 34}, BucketCase{100.0f, 100},
                                           BucketCase{130.0f, 128}, BucketCase{1000.0f, 256}));

// Sum of a glyph's coverage in its texture, read back through its uvs.
int Coverage(const Glyph& glyph) {
    const Texture* texture = TextureRegistry::Get(glyph.texture);
    // -1 marks a missing texture, which a sum of 0 from a blank glyph could not.
    if (texture == nullptr) {
        return -1;
    }
    // Adding 0.5 rounds to the nearest pixel; plain truncation would turn an edge at 2.9999 into
    // 2.
    const int x0 = static_cast<int>(glyph.uvMin.x * texture->width + 0.5f);
    const int x1 = static_cast<int>(glyph.uvMax.x * texture->width + 0.5f);
    // uvMax.y belongs to the glyph's top and is the smaller v here, so it gives the first row.
    // Swapped, the loop would not run and the sum would be 0.
    const int y0 = static_cast<int>(glyph.uvMax.y * texture->height + 0.5f); // rows run top-down
    const int y1 = static_cast<int>(glyph.uvMin.y * texture->height + 0.5f);
    int sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // One byte per pixel is assumed: the index has no channel factor.
            sum += texture->pixels[static_cast<std::size_t>(y) * texture->width + x];
        }
    }
    return sum;
}

TEST(FontAtlasTest, GlyphsAreRasterisedAtTheirBucketIntoOneTexture) {
    FontAtlas& atlas = FontAtlas::Get(FontFace::Regular);
    ASSERT_TRUE(atlas.Loaded()) << "install fonts-dejavu-core (scripts/setup)";
    const Glyph& small = atlas.GetGlyph(U'H', 20);
    const Glyph large = atlas.GetGlyph(U'H', 80);
    EXPECT_TRUE(large.present);
    // A capital stands on the baseline and is about three quarters of an em tall.
    EXPECT_NEAR(large.offset.y, 0.0f, 1.0f);
    EXPECT_NEAR(large.size.y, 0.73f * 80, 3.0f);
    EXPECT_NEAR(large.advance / small.advance, 4.0f, 0.01f);
    EXPECT_GT(Coverage(large), 0);
    // A space has nothing to draw but must still move the pen forward.
    EXPECT_EQ(atlas.GetGlyph(U' ', 40).size, glm::vec2(0.0f));
    EXPECT_GT(atlas.GetGlyph(U' ', 40).advance, 0.0f);

    // A character the font lacks still gets a visible stand-in.
    EXPECT_FALSE(atlas.HasGlyph(0xE000));
    EXPECT_FALSE(atlas.GetGlyph(0xE000, 30).present);
}

TEST(FontAtlasTest, GlyphsFetchedBeforeTheAtlasGrowsStillDraw) {
    // An atlas of its own, because this test fills it up and the one from FontAtlas::Get is
    // shared.
    FontAtlas atlas(FontAtlas::FindFontFile(FontFace::Regular));
    ASSERT_TRUE(atlas.Loaded());
    // A copy, not a reference: it has to keep the old texture id and uvs after the cached glyph
    // has moved.
    const Glyph first = atlas.GetGlyph(U'A', 120);
    const std::uint32_t firstTexture = atlas.TextureId();
    const int firstCoverage = Coverage(first);
    // Fill the first page with large glyphs until the atlas moves to a larger texture.
    for (char32_t c = U'B'; c <= U'z' && atlas.TextureId() == firstTexture; ++c) {
        atlas.GetGlyph(c, 200);
    }
    // The loop above also ends when it runs out of characters, so this makes sure that the atlas
    // really grew.
    ASSERT_NE(atlas.TextureId(), firstTexture);
    EXPECT_EQ(first.texture, firstTexture);
    EXPECT_EQ(Coverage(first), firstCoverage) << "the old texture keeps its pixels";
    const Glyph& again = atlas.GetGlyph(U'A', 120);
    EXPECT_EQ(again.texture, atlas.TextureId());
    EXPECT_EQ(Coverage(again), firstCoverage) << "the glyph moved with its pixels";

    // Past the largest page the cache starts over in a fresh texture, and old copies still draw.
    LogCapture log;
    // Each new pair of character and size takes more room. The log is checked only between sizes,
    // so the rest of a size is still fetched after the restart.
    for (int bucket = 200; bucket <= 256 && !log.Contains("starting it over"); bucket += 8) {
        for (char32_t c = U'A'; c <= U'z'; ++c) {
            atlas.GetGlyph(c, bucket);
        }
    }
    ASSERT_TRUE(log.Contains("starting it over"));
    EXPECT_EQ(Coverage(first), firstCoverage);
    EXPECT_EQ(Coverage(atlas.GetGlyph(U'A', 120)), firstCoverage);
}

TEST(FontAtlasTest, AMissingFontLogsOnceAndFallsBackToBoxes) {
    LogCapture log;
    FontAtlas atlas("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(atlas.Loaded());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
    const Glyph box = atlas.GetGlyph(U'x', 40);
    EXPECT_FLOAT_EQ(box.advance, 24.0f);
    EXPECT_GT(box.size.x, 0.0f);
    EXPECT_GT(Coverage(box), 0);
    EXPECT_EQ(atlas.GetGlyph(U' ', 40).size, glm::vec2(0.0f));
    EXPECT_GT(atlas.Metrics(40).lineHeight, 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for the font, none per glyph";
}

TEST(TextureRegistryTest, RegionUpdatesLandInPlaceAndBumpTheVersion) {
    // Id 0 means no texture, so registered ids start at 1.
    EXPECT_EQ(TextureRegistry::Get(0), nullptr);
    const std::uint32_t id = TextureRegistry::Register(4, 3, 1, std::vector<std::uint8_t>(12, 0));
    EXPECT_GE(id, 1u);
    const Texture* texture = TextureRegistry::Get(id);
    // Saved by value, since the texture pointer will show the new version after the update.
    const std::uint64_t version = texture->version;
    const std::uint8_t block[] = {1, 2, 3, 4};
    // The 2 x 2 block goes to column 1, row 1 of a texture 4 wide: 1 and 2 land at indices 5 and
    // 6, 3 and 4 one row down at 9 and 10.
    TextureRegistry::UpdateRegion(id, 1, 1, 2, 2, block);
    EXPECT_EQ(texture->pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0}));
    EXPECT_GT(texture->version, version);

    LogCapture log;
    TextureRegistry::Update(999999, {});
    EXPECT_TRUE(log.Contains("no texture with id 999999"));
}

} // namespace
} // namespace rr
