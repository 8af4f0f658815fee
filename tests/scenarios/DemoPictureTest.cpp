// Renders the demo scene offscreen through the real executable and checks
// that known places of the picture show the colours they must: the panels and
// their buttons exactly (the UI is unlit), the 3D scene and the prize card's
// 3D car by the nearest palette hue (they are lit and shaded).
#include "engine/render/Bitmap.h"
#include "game/scene/DemoPalette.h"
#include "game/ui/UiPalette.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// One sampled place in the 540x960 picture: x runs from the left edge and yFromTop down from the
// top edge, as an image viewer shows them. colour is what must be found there, with channels from
// 0 to 1, and what names the place in a failure message.
struct Spot {
    const char* what;
    int x;
    int yFromTop;
    glm::vec4 colour;
};

// Brings an 8-bit pixel to the 0 to 1 scale of the palettes and drops its alpha, so 255 becomes
// 1.0.
glm::vec3 Rgb(glm::u8vec4 pixel) {
    return glm::vec3(pixel.r, pixel.g, pixel.b) / 255.0f;
}

// Each test renders its own picture in SetUp. A fatal failure there skips the test's body, while
// TearDown still removes the folder.
class DemoPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("ringroad-demo-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const auto png = dir / "demo.png";
        const std::string command = std::string(RINGROAD_EXECUTABLE) + " --scene demo --screenshot " +
                                    png.string() + " --at 1 --size 540x960 --data-dir " + dir.string() +
                                    " 2>/dev/null";
        // stderr is thrown away, so the failure message carries the whole command to be run again
        // by hand.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string error;
        picture = rr::Bitmap::ReadPng(png, error);
        ASSERT_FALSE(picture.Empty()) << error;
        // The spots are fixed pixel positions, so they mean nothing at another size.
        ASSERT_EQ(picture.width, 540);
        ASSERT_EQ(picture.height, 960);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    glm::vec3 At(const Spot& spot) const {
        // PixelAt takes rows counted from the bottom, so the row is flipped: yFromTop 250 reads
        // row 960 - 1 - 250 = 709.
        return Rgb(picture.PixelAt(spot.x, picture.height - 1 - spot.yFromTop));
    }

    std::filesystem::path dir;
    rr::Bitmap picture;
};

TEST_F(DemoPictureTest, ThePanelAndItsButtonsShowTheirColours) {
    const Spot spots[] = {
        {"panel", 70, 250, UiPalette::kPanel},
        {"+1 button", 95, 240, UiPalette::kGreen},
        {"reset button", 300, 240, UiPalette::kOrange},
        {"prize card", 420, 350, UiPalette::kPanel},
        {"prize card's ribbon", 460, 445, UiPalette::kOrange},
    };
    for (const Spot& spot : spots) {
        const glm::vec3 seen = At(spot);
        for (int channel = 0; channel < 3; ++channel) {
            // 0.03 allows a channel to be off by about 7 of its 255 steps.
            EXPECT_NEAR(seen[channel], spot.colour[channel], 0.03f) << spot.what << " channel " << channel;
        }
    }
}

TEST_F(DemoPictureTest, TheSceneShowsGrassLotAndCarsWhereTheyStand) {
    // The near-white last entry is expected at no spot; it competes with the others, so a pixel
    // without a clear hue need not fall to a car's colour.
    const glm::vec4 palette[] = {DemoPalette::kGrass,          DemoPalette::kAsphalt,
                                 DemoPalette::kYellowCar.body, DemoPalette::kBlueCar.body,
                                 DemoPalette::kRedCar.body,    glm::vec4(0.95f, 0.95f, 0.95f, 1.0f)};
    const Spot spots[] = {
        {"grass", 20, 900, DemoPalette::kGrass},
        {"lot", 200, 700, DemoPalette::kAsphalt},
        {"yellow car", 250, 560, DemoPalette::kYellowCar.body},
        {"blue car", 380, 500, DemoPalette::kBlueCar.body},
        {"red car turning on the prize card", 480, 400, DemoPalette::kRedCar.body},
    };
    for (const Spot& spot : spots) {
        const glm::vec3 seen = At(spot);
        // Light and shade scale a colour's brightness, so hues are compared
        // by direction.
        const auto likeness = [&](glm::vec4 candidate) {
            // The dot product of two unit vectors is the cosine of the angle between them: (0.2,
            // 0.4, 0.2) and (0.1, 0.2, 0.1) give 1, however dark one is.
            return glm::dot(glm::normalize(seen), glm::normalize(glm::vec3(candidate)));
        };
        glm::vec4 nearest = palette[0];
        for (const glm::vec4& candidate : palette) {
            if (likeness(candidate) > likeness(nearest)) {
                nearest = candidate;
            }
        }
        // Exact equality works here because both sides are copies of the same palette constants,
        // not measured colours.
        EXPECT_EQ(nearest, spot.colour)
            << spot.what << " shows (" << seen.r << ", " << seen.g << ", " << seen.b << ")";
    }
}

} // namespace
