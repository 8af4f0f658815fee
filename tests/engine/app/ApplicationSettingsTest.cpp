#include "engine/app/ApplicationSettings.h"

#include "engine/app/FrameLoop.h"
#include "engine/timing/Time.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class ApplicationSettingsTest : public ::testing::Test {
protected:
    ~ApplicationSettingsTest() override { ApplicationSettings::Reset(); }
};

TEST_F(ApplicationSettingsTest, TheWindowSleepsOutTheRestOfATargetFrame) {
    struct Case {
        int target;
        double spent;
        double sleep;
    };
    const Case cases[] = {
        {60, 0.004, 1.0 / 60 - 0.004},
        {30, 0.004, 1.0 / 30 - 0.004},
        {30, 0.017, 1.0 / 30 - 0.017},
        {60, 0.0160, 0.0},            // under a millisecond left: not worth a sleep
        {60, 0.030, 0.0},             // a slow frame: start the next at once
        {0, 0.004, 1.0 / 60 - 0.004}, // zero or less is the default
        {-1, 0.004, 1.0 / 60 - 0.004},
    };
    for (const Case& c : cases) {
        ApplicationSettings::SetTargetFrameRate(c.target);
        EXPECT_NEAR(ApplicationSettings::PacingSleep(c.spent), c.sleep, 1e-9)
            << c.target << " fps, " << c.spent;
    }
}

TEST_F(ApplicationSettingsTest, HeadlessFramesStayExactSixtiethsWhateverTheTarget) {
    ApplicationSettings::SetTargetFrameRate(30);
    FrameLoop loop;
    loop.RunFrames(60);
    EXPECT_EQ(ApplicationSettings::TargetFrameRate(), 30);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-9);
}

} // namespace
} // namespace rr
