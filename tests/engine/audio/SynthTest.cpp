/*
 * Tests the building blocks of the synthesiser one at a time: the curves that shape pitch and
 * loudness, the noise generator, the filter, and the track that mixes signals and turns them into
 * a clip. Inputs are chosen so that the right answer is known beforehand, such as a point on a
 * curve or a sine far from a filter's cutoff. Gain is the shared probe for the filter tests.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/NoiseSource.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace rr {
namespace {

constexpr double kRate = Synth::kSampleRate;

TEST(SynthTest, CurvesPassThroughTheirDefiningPoints) {
    struct Case {
        const char* name;
        Synth::Curve curve;
        double t;
        double expected;
    };
    // Notes are MIDI numbers, so 12 more doubles the frequency. Pluck(0.01, 0.1) reaches 1 at 0.01
    // s and one time constant later, at 0.11 s, is down to 1/e. Hold(0.1, 0.2, 1.0) rises for 0.1
    // s and falls over the last 0.2 s, so 0.05 and 0.9 are both halfway. Glide moves by equal
    // ratios: halfway from 200 to 800 is 400, not 500.
    const std::vector<Case> cases{
        {"A4", [](double) { return Synth::Note(69); }, 0.0, 440.0},
        {"an octave up", [](double) { return Synth::Note(81); }, 0.0, 880.0},
        {"constant", Synth::Constant(0.3), 5.0, 0.3},
        {"pluck starts silent", Synth::Pluck(0.01, 0.1), 0.0, 0.0},
        {"pluck peaks after the attack", Synth::Pluck(0.01, 0.1), 0.01, 1.0},
        {"pluck decays by e per time constant", Synth::Pluck(0.01, 0.1), 0.11, std::exp(-1.0)},
        {"hold ramps in", Synth::Hold(0.1, 0.2, 1.0), 0.05, 0.5},
        {"hold holds", Synth::Hold(0.1, 0.2, 1.0), 0.5, 1.0},
        {"hold ramps out", Synth::Hold(0.1, 0.2, 1.0), 0.9, 0.5},
        {"hold ends silent", Synth::Hold(0.1, 0.2, 1.0), 1.0, 0.0},
        {"glide starts at from", Synth::Glide(200.0, 800.0, 0.5), 0.0, 200.0},
        {"glide is geometric", Synth::Glide(200.0, 800.0, 0.5), 0.25, 400.0},
        {"glide holds the target", Synth::Glide(200.0, 800.0, 0.5), 2.0, 800.0},
    };
    for (const Case& c : cases) {
        // The tolerance grows with the expected value but never drops below 1e-9, so entries
        // expecting 0 work too.
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-9 * std::max(1.0, c.expected)) << c.name;
    }
}

TEST(SynthTest, NoiseIsRepeatableUniformAndCentred) {
    NoiseSource first(7);
    // Same seed as the first, to be compared value by value.
    NoiseSource second(7);
    NoiseSource zero(0); // a zero seed would stick at zero: it is replaced
    double sum = 0.0;
    int distinct = 0;
    double previous = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double value = first.Next();
        ASSERT_EQ(value, second.Next());
        ASSERT_GE(value, -1.0);
        ASSERT_LE(value, 1.0);
        sum += value;
        const double other = zero.Next();
        // Counts how often the zero-seeded source changes its value. A stuck generator would score
        // 0 or 1 here.
        distinct += other != previous ? 1 : 0;
        previous = other;
    }
    // Uniform values in -1..1 have a deviation of 0.577, so the mean of 10000 strays by about
    // 0.006. The limit is five times that.
    EXPECT_NEAR(sum / 10000.0, 0.0, 0.03);
    EXPECT_GT(distinct, 9990);
}

// The level a filter mode leaves of a sine, once it has settled.
double Gain(FilterMode mode, double frequency, double cutoff) {
    SynthFilter filter(mode, 0.7);
    double loudest = 0.0;
    // Runs a quarter of a second and measures only the second half, so the filter's start-up swing
    // does not count as its level.
    for (int i = 0; i < static_cast<int>(kRate) / 4; ++i) {
        const double out = filter.Process(std::sin(2.0 * std::numbers::pi * frequency * i / kRate), cutoff);
        if (i > static_cast<int>(kRate) / 8) {
            loudest = std::max(loudest, std::abs(out));
        }
    }
    return loudest;
}

TEST(SynthTest, FilterModesPassTheirSideOfTheCutoff) {
    // Passing is tested at a tenth of the cutoff and blocking at ten times it, for High the other
    // way round. The limits are loose enough to leave the exact slope open.
    EXPECT_GT(Gain(FilterMode::Low, 100.0, 1000.0), 0.9);
    EXPECT_LT(Gain(FilterMode::Low, 6000.0, 600.0), 0.05);
    EXPECT_GT(Gain(FilterMode::High, 6000.0, 600.0), 0.9);
    EXPECT_LT(Gain(FilterMode::High, 60.0, 1200.0), 0.05);
    EXPECT_LT(Gain(FilterMode::Band, 60.0, 2000.0), 0.1);
    // Right on the cutoff the band filter must let through at least half.
    EXPECT_GT(Gain(FilterMode::Band, 2000.0, 2000.0), 0.5);
}

TEST(SynthTest, FinishScalesToThePeakFadesTheEdgesAndBendsRatherThanClips) {
    struct Case {
        double peak;
        bool loops;
        double lowest, highest; // of the loudest sample, as a fraction of full scale
    };
    for (const Case c :
         {Case{0.5, false, 0.499, 0.501}, Case{0.5, true, 0.499, 0.501}, Case{1.0, false, 0.95, 0.98}}) {
        SynthTrack track(0.1);
        // Three times full scale and negative, so Finish has to scale it down and must judge the
        // peak by size, not by sign.
        track.AddSignal([](double) { return -3.0; }); // a constant: loud right to the edges
        const std::vector<std::int16_t> samples = track.Finish("test", c.peak, c.loops)->Samples();
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(0.1 * kRate));
        int loudest = 0;
        for (const std::int16_t sample : samples) {
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        // For a peak of 0.5 the result is exact to 0.001. A requested 1.0 comes out between 0.95
        // and 0.98, because the loudest samples are bent below full scale.
        EXPECT_GE(loudest / 32767.0, c.lowest) << c.peak;
        EXPECT_LE(loudest / 32767.0, c.highest) << c.peak;
        // Both edges are exactly zero after a fade. The comparison works both ways, so a loop that
        // gets faded fails as well.
        EXPECT_EQ(samples.front() == 0 && samples.back() == 0, !c.loops) << "only a loop keeps its edges";
    }
}

TEST(SynthTest, TonesLeaveOutPartialsAboveNyquistAndStopAtTheTrackEnd) {
    // At 15 kHz the second partial would fold back to 14.1 kHz; left out, the
    // tone equals its fundamental alone.
    SynthTrack both(0.05);
    // A one-second tone on a 0.05 s track: the excess must be dropped, not lengthen the track. The
    // partials are pairs of multiple and level.
    both.AddTone(0.0, 1.0, Synth::Constant(15000.0), Synth::Constant(1.0), {{1, 1.0}, {2, 0.5}}, 1.0);
    SynthTrack alone(0.05);
    alone.AddTone(0.0, 1.0, Synth::Constant(15000.0), Synth::Constant(1.0), {{1, 1.0}}, 1.0);
    ASSERT_EQ(both.Size(), alone.Size()) << "sounds past the end are cut off";
    for (std::size_t i = 0; i < both.Size(); ++i) {
        // Exact equality: the dropped partial may not leave even a rounding trace.
        ASSERT_EQ(both[i], alone[i]) << i;
    }
}

} // namespace
} // namespace rr
