/*
 * Samples ParticleSpriteCoverage for the sprite shapes and checks properties of the picture
 * instead of exact pixels: values from 0 to 1, faded edges, a solid part, shapes that differ and
 * stand the right way up. Picture turns a sprite into a grid of samples that the first two tests
 * scan, while the last test probes single points.
 */
#include "engine/render/ParticleSprite.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace rr {
namespace {

constexpr std::array kSprites{ParticleSprite::Soft,    ParticleSprite::Star,   ParticleSprite::Heart,
                              ParticleSprite::Twinkle, ParticleSprite::Bubble, ParticleSprite::Square};

std::string NameOf(ParticleSprite sprite) {
    return "sprite " + std::to_string(static_cast<int>(sprite));
}

// Coverage sampled on a 33 x 33 grid over the quad.
std::array<float, 33 * 33> Picture(ParticleSprite sprite) {
    std::array<float, 33 * 33> picture{};
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 33; ++x) {
            // Steps of 1/16 map index 0 to -1, 16 to 0 and 32 to 1, so the outer rows and columns
            // lie exactly on the quad's edge and the middle sample on its centre.
            picture[static_cast<std::size_t>(y * 33 + x)] = ParticleSpriteCoverage(
                sprite, {static_cast<float>(x) / 16.0f - 1.0f, static_cast<float>(y) / 16.0f - 1.0f});
        }
    }
    return picture;
}

TEST(ParticleSpriteTest, EveryShapeStaysInsideItsQuadAndShowsSomething) {
    for (const ParticleSprite sprite : kSprites) {
        SCOPED_TRACE(NameOf(sprite));
        const auto picture = Picture(sprite);
        int solid = 0;
        for (int y = 0; y < 33; ++y) {
            for (int x = 0; x < 33; ++x) {
                const float cover = picture[static_cast<std::size_t>(y * 33 + x)];
                ASSERT_GE(cover, 0.0f);
                ASSERT_LE(cover, 1.0f);
                solid += cover > 0.9f ? 1 : 0;
                if (x == 0 || y == 0 || x == 32 || y == 32) {
                    EXPECT_LT(cover, 0.05f) << "(" << x << ", " << y << "): the quad's edge shows no seam";
                }
            }
        }
        EXPECT_GT(solid, 20) << "some of it is drawn solid";
    }
}

TEST(ParticleSpriteTest, NoTwoShapesLookAlike) {
    for (std::size_t a = 0; a < kSprites.size(); ++a) {
        // Starting at a + 1 compares a pair once and never a shape with itself.
        for (std::size_t b = a + 1; b < kSprites.size(); ++b) {
            const auto first = Picture(kSprites[a]);
            const auto second = Picture(kSprites[b]);
            int apart = 0;
            for (std::size_t i = 0; i < first.size(); ++i) {
                // Only a difference over half of full coverage counts, so slightly different soft
                // edges do not pass for a different shape.
                apart += std::abs(first[i] - second[i]) > 0.5f ? 1 : 0;
            }
            EXPECT_GT(apart, 40) << NameOf(kSprites[a]) << " and " << NameOf(kSprites[b]);
        }
    }
}

TEST(ParticleSpriteTest, ShapesPointTheWayTheirNamesSay) {
    // The star's top point and the heart's bottom tip, and not the other way up.
    EXPECT_GT(ParticleSpriteCoverage(ParticleSprite::Star, {0.0f, 0.85f}), 0.5f);
    // Mirrored in y, the same spot must be mostly empty, so a star drawn upside down fails here.
    EXPECT_LT(ParticleSpriteCoverage(ParticleSprite::Star, {0.0f, -0.85f}), 0.5f);
    EXPECT_GT(ParticleSpriteCoverage(ParticleSprite::Heart, {0.0f, -0.7f}), 0.5f);
    EXPECT_LT(ParticleSpriteCoverage(ParticleSprite::Heart, {0.0f, 0.75f}), 0.5f)
        << "the dip between the lobes";
    EXPECT_GT(ParticleSpriteCoverage(ParticleSprite::Heart, {0.45f, 0.6f}), 0.5f) << "a lobe";
    EXPECT_LT(ParticleSpriteCoverage(ParticleSprite::Bubble, {0.3f, -0.3f}), 0.5f) << "a bubble is hollow";
}

} // namespace
} // namespace rr
