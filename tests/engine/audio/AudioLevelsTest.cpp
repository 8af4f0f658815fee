/*
 * Measures synthetic sine tones whose levels can be worked out by hand and compares them with what
 * AudioLevels::Of reports: peak, RMS, loudest stretch, frequency bands and onset count. Tone
 * builds the input clips by gating a sine on and off, so one generator serves steady tones, short
 * bursts and rows of notes.
 */
#include "engine/audio/AudioLevels.h"

#include "engine/audio/Synth.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace rr {
namespace {

// `seconds` of a sine at `level` of full scale, switched on only inside the
// `on` stretches (start, length) of the clip.
AudioClip Tone(double frequency, double level, double seconds, std::vector<std::pair<double, double>> on) {
    // The length is truncated to whole samples; stretches reaching past the end are simply cut
    // off.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Synth::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / Synth::kSampleRate;
        bool sounding = false;
        for (const auto& [start, length] : on) {
            // Half-open, so a stretch that starts exactly where another ends does not overlap it.
            // The sine's phase follows the clip's time, not the stretch, so a note may start
            // mid-wave.
            sounding = sounding || (t >= start && t < start + length);
        }
        const double value = sounding ? level * std::sin(2.0 * std::numbers::pi * frequency * t) : 0.0;
        samples[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return AudioClip("tone", std::move(samples), Synth::kSampleRate);
}

TEST(AudioLevelsTest, ASineReadsItsPeakAndRmsAndTheScaleLowersBoth) {
    const AudioClip tone = Tone(440.0, 0.5, 1.0, {{0.0, 1.0}});
    const AudioLevels full = AudioLevels::Of(tone);
    // 20·log10(0.5) = -6.02 dB. A sine's RMS is its peak over √2, here 0.354, which is 3.01 dB
    // lower: -9.03.
    EXPECT_NEAR(AudioLevels::Decibels(full.peak), -6.02, 0.05);
    EXPECT_NEAR(AudioLevels::Decibels(full.rms), -9.03, 0.05);
    EXPECT_NEAR(full.loudest, full.rms, 1e-3) << "a steady tone is as loud everywhere";
    // The second argument scales linearly, so 0.5 takes 6.02 dB off both readings.
    const AudioLevels half = AudioLevels::Of(tone, 0.5);
    EXPECT_NEAR(AudioLevels::Decibels(half.peak) - AudioLevels::Decibels(full.peak), -6.02, 0.01);
    EXPECT_NEAR(AudioLevels::Decibels(half.rms) - AudioLevels::Decibels(full.rms), -6.02, 0.01);
    // Silence is minus infinity rather than an error or a floor value, so callers that print or
    // compare decibels must cope with it.
    EXPECT_EQ(AudioLevels::Decibels(0.0), -std::numeric_limits<double>::infinity());
}

TEST(AudioLevelsTest, ShortLoudStretchesShowInTheLoudestNotInTheRms) {
    const AudioLevels blip = AudioLevels::Of(Tone(440.0, 0.5, 1.0, {{0.4, 0.1}}));
    // The 0.1 s burst alone has the RMS of a steady tone, -9.03 dB; averaged over the whole
    // second, its power falls to a tenth.
    EXPECT_NEAR(AudioLevels::Decibels(blip.loudest), -9.03, 0.1);
    EXPECT_NEAR(AudioLevels::Decibels(blip.rms), -19.03, 0.1) << "a tenth of the time: 10 dB down";
}

TEST(AudioLevelsTest, TheBandsShowWhereTheEnergyLies) {
    struct Case {
        double frequency;
        std::size_t band; // the loudest
    };
    // One tone for a low, a middle and a high band. Just the ranking is checked, so energy leaking
    // into neighbouring bands is allowed as long as it stays below the expected one.
    for (const Case c : {Case{125.0, 0}, Case{1000.0, 3}, Case{7000.0, 6}}) {
        SCOPED_TRACE(c.frequency);
        const AudioLevels levels = AudioLevels::Of(Tone(c.frequency, 0.5, 0.5, {{0.0, 0.5}}));
        for (std::size_t band = 0; band < levels.bands.size(); ++band) {
            if (band != c.band) {
                EXPECT_LT(levels.bands[band], levels.bands[c.band]) << band;
            }
        }
    }
}

TEST(AudioLevelsTest, OnsetsCountTheNotesNotTheirLength) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> on;
        int onsets;
    };
    // The silences are 0.2 s between the notes and 0.08 s between the ticks; both must be long
    // enough to separate onsets, while 0.8 s of steady tone counts once.
    const std::vector<Case> cases{
        {"one held note", {{0.1, 0.8}}, 1},
        {"three notes with gaps", {{0.1, 0.1}, {0.4, 0.1}, {0.7, 0.1}}, 3},
        {"a rattle of ticks",
         {{0.1, 0.02}, {0.2, 0.02}, {0.3, 0.02}, {0.4, 0.02}, {0.5, 0.02}, {0.6, 0.02}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioLevels::Of(Tone(660.0, 0.4, 1.0, c.on)).onsets, c.onsets);
    }
}

} // namespace
} // namespace rr
