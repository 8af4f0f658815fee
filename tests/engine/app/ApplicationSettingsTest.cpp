/*
 * Checks that headless frames keep their fixed time step when a different target frame rate is
 * set.
 */
#include "engine/app/ApplicationSettings.h"

#include "engine/app/FrameLoop.h"
#include "engine/timing/Time.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class ApplicationSettingsTest : public ::testing::Test {
protected:
    // The settings are static, so a target left set would carry over into later tests.
    ~ApplicationSettingsTest() override { ApplicationSettings::Reset(); }
};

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
