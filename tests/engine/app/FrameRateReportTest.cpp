/*
 * Feeds a FrameRateReport ten known frames and checks its percentiles, its rate and the exact text
 * of its summary line.
 */
#include "engine/app/FrameRateReport.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Ten frames: eight of 10 ms at full scale, then a 30 ms and a 50 ms one at
// 0.7 with cheap shadows.
FrameRateReport TenFrames() {
    FrameRateReport report;
    for (int i = 0; i < 8; ++i) {
        report.Add(0.010, {});
    }
    report.Add(0.030, {0.7f, true});
    report.Add(0.050, {0.7f, true});
    return report;
}

TEST(FrameRateReportTest, PercentilesAreTheFramesNearestRank) {
    const FrameRateReport report = TenFrames();
    struct Case {
        double share;
        double seconds;
    };
    // The rank is the share of ten frames, rounded up: 0.8 gives the 8th, still 10 ms, while 0.85
    // gives 8.5 and so the 9th, 30 ms. A share of 0 takes the first frame.
    for (const Case c : {Case{0.0, 0.010}, Case{0.5, 0.010}, Case{0.8, 0.010}, Case{0.85, 0.030},
                         Case{0.9, 0.030}, Case{0.99, 0.050}, Case{1.0, 0.050}}) {
        SCOPED_TRACE(c.share);
        EXPECT_DOUBLE_EQ(report.Percentile(c.share), c.seconds);
    }
}

TEST(FrameRateReportTest, TheLineSaysTheRateTheSpreadAndTheScales) {
    const FrameRateReport report = TenFrames();
    EXPECT_EQ(report.Frames(), 10);
    EXPECT_NEAR(report.FramesPerSecond(), 10.0 / 0.16, 1e-9);
    // The frames add up to 0.08 + 0.03 + 0.05 = 0.16 s, printed as 0.2, and 10 / 0.16 is 62.5.
    EXPECT_EQ(report.Line(), "fps-report: 10 frames in 0.2 s, 62.5 fps; frame p50 10.0 ms, p90 30.0 ms, "
                             "p99 50.0 ms; scale 0.70, cheap shadows; frames per scale: 1.00 80% 0.70 20%");
    // An empty report answers zero to both questions.
    EXPECT_DOUBLE_EQ(FrameRateReport().FramesPerSecond(), 0.0);
    EXPECT_DOUBLE_EQ(FrameRateReport().Percentile(0.5), 0.0);
}

} // namespace
} // namespace rr
