/*
 * Tests sampling between and beyond keys. The table cases check positions under linear, step and
 * smooth interpolation; the rotation test checks that turns are even and take the shorter arc. Yaw
 * and YawQuat translate between quaternions and degrees so that the expected values can be read as
 * angles.
 */
#include "engine/animation/Keyframes.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using rr::Interpolation;
using rr::Keyframes;

struct SampleCase {
    const char* name;
    Interpolation interpolation;
    float time;
    float expected;
};

class KeyframesSample : public ::testing::TestWithParam<SampleCase> {};

// Keys at 0, 1 and 3 seconds, added out of order: 0, 10, 30 along x.
TEST_P(KeyframesSample, PositionBetweenAndBeyondTheKeys) {
    const SampleCase& c = GetParam();
    Keyframes<glm::vec3> keys;
    keys.interpolation = c.interpolation;
    keys.Add(3.0f, {30.0f, 0.0f, 0.0f}).Add(0.0f, {0.0f, 0.0f, 0.0f}).Add(1.0f, {10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(keys.Sample(c.time).x, c.expected, 1e-4f);
}

// At 2.5 s, three quarters of the way from 1 to 3, linear gives 10 + 0.75 * 20 = 25. Smooth at
// 0.25 weighs 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, which times 10 is 1.5625.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyframesSample,
    ::testing::Values(SampleCase{"BeforeTheFirstHoldsIt", Interpolation::Linear, -1.0f, 0.0f},
                      SampleCase{"OnAKey", Interpolation::Linear, 1.0f, 10.0f},
                      SampleCase{"LinearHalfway", Interpolation::Linear, 0.5f, 5.0f},
                      SampleCase{"LinearInTheSecondSpan", Interpolation::Linear, 2.5f, 25.0f},
                      SampleCase{"AfterTheLastHoldsIt", Interpolation::Linear, 9.0f, 30.0f},
                      SampleCase{"StepHoldsTheEarlierKey", Interpolation::Step, 0.99f, 0.0f},
                      SampleCase{"StepReachesTheNextOnIt", Interpolation::Step, 1.0f, 10.0f},
                      SampleCase{"SmoothEasesOut", Interpolation::Smooth, 0.25f, 1.5625f},
                      SampleCase{"SmoothHalfway", Interpolation::Smooth, 0.5f, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Turns the z axis by q and measures where it points, in the range -180 to 180, so 350 degrees
// reads as -10. A quaternion and its negative give the same answer.
float Yaw(glm::quat q) {
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

glm::quat YawQuat(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(KeyframesTest, RotationsTurnEvenlyAndTheShortWayRound) {
    Keyframes<glm::quat> quarter;
    quarter.Add(0.0f, YawQuat(0.0f)).Add(1.0f, YawQuat(90.0f));
    EXPECT_NEAR(Yaw(quarter.Sample(0.5f)), 45.0f, 1e-3f);
    // The halfway sample alone would not show uneven turning: a normalised linear blend also gives
    // 45 there, but about 21.6 here.
    EXPECT_NEAR(Yaw(quarter.Sample(0.25f)), 22.5f, 1e-3f);

    // 350 to 10 degrees passes through 0, not 180; the second key is stored
    // as the opposite quaternion, which is the same turn.
    Keyframes<glm::quat> across;
    across.Add(0.0f, YawQuat(350.0f)).Add(1.0f, -YawQuat(10.0f));
    EXPECT_NEAR(Yaw(across.Sample(0.5f)), 0.0f, 1e-3f);
}

} // namespace
