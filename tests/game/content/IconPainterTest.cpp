/*
 * Paints icons into plain RGBA byte buffers and judges them by counting pixels, not by comparing
 * with stored images. The model test uses a two-coloured tower, so that colour alone tells which
 * part of the model a pixel shows. The trail test paints one icon per style and requires each pair
 * to differ visibly.
 */
#include "game/content/IconPainter.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/TrailStyles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kIconSize = IconPainter::kSize;
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct Pixel {
    int r, g, b, a;
};

// x from the left, y from the BOTTOM row, as the texture registry stores them.
Pixel At(const std::vector<std::uint8_t>& icon, int x, int y) {
    const std::uint8_t* p = &icon[static_cast<std::size_t>((y * kIconSize + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

// A red box standing on a blue one.
rr::MeshData Tower() {
    rr::ModelBuilder tower;
    // The two poses lie 1.0 apart in y, and the boxes are given the same size, so neither colour
    // gets more of the model than the other.
    tower.Add(rr::MeshLibrary::Box({1.0f, 1.0f, 1.0f}, kBlue), rr::PartPose{{0.0f, 0.5f, 0.0f}});
    tower.Add(rr::MeshLibrary::Box({1.0f, 1.0f, 1.0f}, kRed), rr::PartPose{{0.0f, 1.5f, 0.0f}});
    return tower.Build();
}

TEST(IconPainterTest, AModelIconIsTheModelUpRightOnATileWithAnOutline) {
    const std::vector<std::uint8_t> icon = IconPainter::Model(Tower(), {0.2f, 0.8f, 0.3f, 1.0f});
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(kIconSize * kIconSize * 4));
    float redRows = 0.0f;
    float blueRows = 0.0f;
    int red = 0;
    int blue = 0;
    int dark = 0;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const Pixel p = At(icon, x, y);
            // The limits leave room for shading, and the order of the branches matters: a shaded
            // red of (130, 10, 10) sums to 150 and would count as outline if the dark test came
            // first. The tile colour at full strength sums to about 332, well above the limit of
            // 200.
            if (p.r > 120 && p.g < 40 && p.b < 40) {
                redRows += static_cast<float>(y);
                ++red;
            } else if (p.b > 120 && p.r < 40 && p.g < 40) {
                blueRows += static_cast<float>(y);
                ++blue;
            } else if (p.a == 255 && p.r + p.g + p.b < 200) {
                ++dark;
            }
        }
    }
    // Both counts are divisors below, so these checks must stop the test before an average is
    // taken.
    ASSERT_GT(red, 100);
    ASSERT_GT(blue, 100);
    EXPECT_GT(redRows / static_cast<float>(red), blueRows / static_cast<float>(blue))
        << "the top box is drawn in the upper rows: the texture's first row is its bottom";
    EXPECT_GT(dark, 80) << "an outline sets the model off its tile";
    EXPECT_EQ(At(icon, 0, 0).a, 0) << "the tile's corners are rounded off";
    EXPECT_EQ(At(icon, kIconSize - 1, kIconSize - 1).a, 0);
    // Walks the four lines one pixel in from the border. Red is the colour looked for, since the
    // red box is the upper end of the tower.
    for (int i = 0; i < kIconSize; ++i) {
        for (const Pixel edge :
             {At(icon, i, 1), At(icon, i, kIconSize - 2), At(icon, 1, i), At(icon, kIconSize - 2, i)}) {
            EXPECT_FALSE(edge.r > 120 && edge.g < 40 && edge.b < 40) << "the model is fitted inside the tile";
        }
    }
}

TEST(IconPainterTest, EveryTrailIconShowsItsOwnTrail) {
    std::vector<std::vector<std::uint8_t>> icons;
    for (int style = 0; style < TrailStyles::kStyles; ++style) {
        icons.push_back(IconPainter::Trail(TrailStyles::Settings(style)));
    }
    for (int a = 0; a < TrailStyles::kStyles; ++a) {
        for (int b = a + 1; b < TrailStyles::kStyles; ++b) {
            int apart = 0;
            for (std::size_t i = 0; i < icons[a].size(); i += 4) {
                // Sums the red, green and blue differences and leaves alpha out. A pixel counts as
                // different above 90: (30, 30, 30) does not, (31, 30, 30) does.
                const int difference = std::abs(icons[a][i] - icons[b][i]) +
                                       std::abs(icons[a][i + 1] - icons[b][i + 1]) +
                                       std::abs(icons[a][i + 2] - icons[b][i + 2]);
                apart += difference > 90 ? 1 : 0;
            }
            EXPECT_GT(apart, 150) << TrailStyles::Name(a) << " and " << TrailStyles::Name(b);
        }
    }
}

} // namespace
