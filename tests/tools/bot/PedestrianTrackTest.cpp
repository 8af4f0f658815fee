#include "tools/bot/PedestrianTrack.h"

#include <gtest/gtest.h>

namespace {

// A beat of 180 frames: three units out along x in 60 frames, a 30-frame
// stop, back in 60, another stop.
constexpr long long kBeat = 180;

Vec2 Walk(long long frame) {
    const long long t = frame % kBeat;
    const double x = t < 60 ? t / 20.0 : t < 90 ? 3.0 : t < 150 ? 3.0 - (t - 90) / 20.0 : 0.0;
    return {x, 1.0};
}

void Watch(PedestrianTrack& track, long long from, long long to) {
    for (long long frame = from; frame <= to; frame += PedestrianTrack::kDenseStep) {
        track.Add(frame, Walk(frame), 1.0);
    }
}

TEST(PedestrianTrack, KnowsOnlyWhatItSawUntilTheWalkRepeats) {
    PedestrianTrack track;
    Watch(track, 0, 200);
    EXPECT_FALSE(track.Learnt()) << "a stop must not pass for a short period";
    EXPECT_FALSE(track.Predict(260).has_value());
    const std::optional<Vec2> between = track.Predict(31);
    ASSERT_TRUE(between.has_value());
    EXPECT_NEAR(between->x, 1.55, 1e-9);
}

// The period is learnt to within the frame a sample's tolerance allows, so
// predictions over the two periods the bot looks ahead stay within a few
// frames of walking.
TEST(PedestrianTrack, LearnsThePeriodAndPredictsTheWalkAhead) {
    PedestrianTrack track;
    Watch(track, 0, 400);
    ASSERT_TRUE(track.Learnt());
    EXPECT_NEAR(track.Period(), kBeat, 1);
    constexpr double kFewFramesOfWalking = 3 * 0.05 + 1e-9;
    for (const long long frame : {401LL, 455LL, 517LL, 600LL, 700LL, 760LL}) {
        const std::optional<Vec2> ahead = track.Predict(frame);
        ASSERT_TRUE(ahead.has_value()) << frame;
        EXPECT_NEAR(ahead->x, Walk(frame).x, kFewFramesOfWalking) << frame;
    }
}

TEST(PedestrianTrack, ForgetsAWalkThatStraysFromItsPrediction) {
    PedestrianTrack track;
    Watch(track, 0, 400);
    ASSERT_TRUE(track.Learnt());
    // Held up by a car: still where it stood a while ago.
    track.Add(402, Walk(300), 1.0);
    EXPECT_FALSE(track.Learnt());
    EXPECT_FALSE(track.Predict(450).has_value());
}

} // namespace
