#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InSine, Ease::OutSine,   Ease::InBack,   Ease::OutBack,
                              Ease::OutQuad, Ease::InQuad, Ease::InOutQuad, Ease::InOutSine};

TEST(EaseTest, CurvesMatchTheirFormulasAtSamplePoints) {
    struct Case {
        Ease ease;
        float u;
        float expected;
    };
    // Values of the closed forms, s = 1.70158: OutQuad −u(u − 2), InSine 1 − cos(uπ/2),
    // InBack u²((s + 1)u − s), OutBack v²((s + 1)v + s) + 1 with v = u − 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::Linear, 0.75f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.75f, 0.9375f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InSine, 0.25f, 0.076120f},
        {Ease::InSine, 0.5f, 0.292893f},     {Ease::InSine, 0.75f, 0.617317f},
        {Ease::OutSine, 0.25f, 0.382683f},   {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutSine, 0.75f, 0.853553f},
        {Ease::InBack, 0.25f, -0.064137f},   {Ease::InBack, 0.5f, -0.087698f},
        {Ease::InBack, 0.75f, 0.182590f},    {Ease::OutBack, 0.25f, 0.817410f},
        {Ease::OutBack, 0.5f, 1.087697f},    {Ease::OutBack, 0.75f, 1.064137f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.u), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at u=" << c.u;
    }
}

TEST(EaseTest, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (Ease ease : kAllEases) {
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
        // Progress outside [0, 1] is clamped rather than extrapolated.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << static_cast<int>(ease);
    }
}

TEST(EaseTest, BackEasesOvershootByAboutTenPercent) {
    // OutBack peaks at 1.1 near u = 0.58 and is above 1 from there to the end.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.58f), 1.1f, 1e-4f);
    for (float u : {0.5f, 0.6f, 0.7f, 0.9f, 0.99f}) {
        EXPECT_GT(Evaluate(Ease::OutBack, u), 1.0f) << u;
    }
    // InBack is its mirror: it pulls back to −0.1 near u = 0.42 before going.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.42f), -0.1f, 1e-4f);
    for (float u : {0.01f, 0.3f, 0.5f}) {
        EXPECT_LT(Evaluate(Ease::InBack, u), 0.0f) << u;
    }
}

} // namespace
} // namespace rr
