/*
 * Checks the shop icon of each environment skin as it comes back from the texture registry. A car
 * icon supplies the expected size, the drawing function supplies the expected pixels, and a few
 * alpha samples pin down the rounded tile. The pictures seen so far are kept, so that later skins
 * can be compared with them.
 */
#include "game/content/EnvironmentIcon.h"

#include "engine/render/TextureRegistry.h"
#include "game/content/SkinCatalogue.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kEnviIconSize = 64;

// Pixels are stored row by row with four bytes each, alpha last: x 32, y 3 reads byte (3 * 64 +
// 32) * 4 + 3 = 899.
int Alpha(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>((y * kEnviIconSize + x) * 4 + 3)];
}

TEST(EnvironmentIcon, EachThemeDrawsItsOwnPictureOnTheSameTileAsTheOtherKinds) {
    const rr::Texture& car = *rr::TextureRegistry::Get(SkinCatalogue::Icon(SkinKind::Car, 0));
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
        SCOPED_TRACE(skin);
        const rr::Texture& icon = *rr::TextureRegistry::Get(SkinCatalogue::Icon(SkinKind::Envi, skin));
        EXPECT_EQ(icon.width, car.width) << "the shop shows every kind at one size";
        EXPECT_EQ(icon.height, car.height);
        EXPECT_EQ(icon.pixels, EnvironmentIcon::Pixels(skin, kEnviIconSize))
            << "the shop shows the drawn picture";
        const std::vector<std::uint8_t>& pixels = icon.pixels;
        // The rounded tile: clear corners, solid inside, smooth along its edge.
        EXPECT_EQ(Alpha(pixels, 0, 0), 0);
        EXPECT_EQ(Alpha(pixels, kEnviIconSize - 1, kEnviIconSize - 1), 0);
        EXPECT_EQ(Alpha(pixels, kEnviIconSize / 2, kEnviIconSize / 2), 255);
        EXPECT_EQ(Alpha(pixels, kEnviIconSize / 2, 3), 255);
        const int edge = Alpha(pixels, kEnviIconSize / 2, 1);
        EXPECT_TRUE(edge > 0 && edge < 255) << "the tile's edge is antialiased, not " << edge;
        // Runs before this picture is stored, so skin 2 meets skins 0 and 1 but not itself.
        for (std::size_t other = 0; other < pictures.size(); ++other) {
            EXPECT_NE(pixels, pictures[other]) << "looks like skin " << other;
        }
        pictures.push_back(pixels);
    }
}

} // namespace
