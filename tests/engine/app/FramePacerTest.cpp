#include "engine/app/FramePacer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace rr {
namespace {

constexpr double kTarget = 1.0 / 60.0;

// A window's frames as a timeline: each frame works `work` seconds, then
// rests what the pacer says and oversleeps by `overshoot`; returns when each
// frame began.
struct Frame {
    double work;
    double overshoot = 0.0;
};

std::vector<double> Starts(const std::vector<Frame>& frames) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = 10.0;
    for (const Frame& frame : frames) {
        starts.push_back(now);
        const double end = now + frame.work;
        const double rest = pacer.Rest(now, end, kTarget);
        EXPECT_GE(rest, 0.0);
        EXPECT_LE(rest, std::max(0.0, kTarget - frame.work) + 1e-12)
            << "a rest never exceeds what the frame left";
        now = end + (rest > 0.0 ? rest + frame.overshoot : 0.0);
    }
    return starts;
}

std::vector<Frame> Repeat(int count, Frame frame) {
    return std::vector<Frame>(static_cast<std::size_t>(count), frame);
}

// `before` frames of 8 ms, then `odd`, then `after` more of 8 ms.
std::vector<Frame> OneOddFrame(int before, Frame odd, int after) {
    std::vector<Frame> frames = Repeat(before, {0.008});
    frames.push_back(odd);
    const std::vector<Frame> rest = Repeat(after, {0.008});
    frames.insert(frames.end(), rest.begin(), rest.end());
    return frames;
}

TEST(FramePacerTest, SleepOvershootsDoNotSlowTheRate) {
    // Every sleep wakes 0.4 ms late: resting "the rest of the frame" would
    // run at 58.6 fps; deadlines hold 60.
    const std::vector<double> starts = Starts(Repeat(601, {0.008, 0.0004}));
    EXPECT_NEAR(starts.back() - starts.front(), 600 * kTarget, kTarget);
}

TEST(FramePacerTest, ALateFrameIsMadeUpByTheNextOnesWithinAFrame) {
    // One frame of 25 ms among 8 ms ones: the following frames rest less
    // until the cadence is back on its deadlines.
    const std::vector<double> starts = Starts(OneOddFrame(10, {0.025}, 10));
    EXPECT_NEAR(starts.back() - starts.front(), 20 * kTarget, 1e-9);
}

TEST(FramePacerTest, AHitchOfMoreThanAFrameIsNotCaughtUp) {
    // A 200 ms level build: the frames after it keep their own pace instead
    // of running back to back to make up twelve frames.
    const std::vector<double> starts = Starts(OneOddFrame(5, {0.2}, 10));
    for (std::size_t i = 7; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], kTarget, 1e-9) << "frame " << i;
    }
}

TEST(FramePacerTest, AFrameHeldByVsyncIsNotFollowedByASleep) {
    // The present waited for the display: the frame took a whole target frame.
    FramePacer pacer;
    double now = 0.0;
    for (int frame = 0; frame < 100; ++frame) {
        const double end = now + kTarget * 1.001; // a 59.94 Hz display
        EXPECT_EQ(pacer.Rest(now, end, kTarget), 0.0) << "frame " << frame;
        now = end;
    }
}

} // namespace
} // namespace rr
