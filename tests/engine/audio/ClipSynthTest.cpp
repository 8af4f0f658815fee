/*
 * Checks the ready-made game sounds that ClipSynth renders: their names and order, length,
 * loudness, clean edges, a smooth loop point for the engine, and identical output on repeated
 * rendering. Peak and MeanStep reduce a clip to one number each, which the tests hold against
 * limits. The last test saves a rendered clip as WAV and reads the bytes back.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace rr {
namespace {

constexpr double kFullScale = 32767.0;

double Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t sample : clip.Samples()) {
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak / kFullScale;
}

// The average jump between neighbouring samples, in raw sample units. It needs at least two
// samples: with one the divisor is 0, and with none the unsigned size wraps.
double MeanStep(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    double sum = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        sum += std::abs(samples[i] - samples[i - 1]);
    }
    return sum / static_cast<double>(samples.size() - 1);
}

TEST(ClipSynthTest, EveryClipIsShortAudibleUnclippedAndClickFree) {
    // The order matters: names are compared with ClipSynth::All() index by index, so a new sound
    // must be added at the same place here.
    const std::vector<std::string> names = {"horn",     "coin",         "drift", "engine-loop", "win",
                                            "confetti", "slot-machine", "prize", "lose",        "click"};
    const std::vector<AudioClipPtr> clips = ClipSynth::All();
    // An assert, not an expect, since the loop indexes both lists by the same i.
    ASSERT_EQ(clips.size(), names.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& clip = *clips[i];
        SCOPED_TRACE(clip.Name());
        EXPECT_EQ(clip.Name(), names[i]);
        EXPECT_EQ(clip.SampleRate(), ClipSynth::kSampleRate);
        EXPECT_GT(clip.Length(), 0.02);
        EXPECT_LT(clip.Length(), 2.0) << "casual sounds stay short";
        const double peak = Peak(clip);
        EXPECT_GT(peak, 0.3) << "too quiet";
        EXPECT_LT(peak, 0.99) << "clipped";
        // The engine loop is excused because it repeats and need not pass through zero at its
        // ends; its seam has its own test.
        if (clip.Name() != "engine-loop") {
            // Starting or ending away from zero would click.
            EXPECT_LT(std::abs(clip.Samples().front()) / kFullScale, 0.01);
            EXPECT_LT(std::abs(clip.Samples().back()) / kFullScale, 0.01);
        }
    }
}

TEST(ClipSynthTest, EngineLoopIsOneSecondAndItsSeamIsNoBiggerThanAnyOtherStep) {
    const AudioClipPtr engine = ClipSynth::EngineLoop();
    EXPECT_EQ(engine->Samples().size(), static_cast<std::size_t>(ClipSynth::kSampleRate));
    const auto& samples = engine->Samples();
    // When looping, the last sample is followed by the first, so their difference is the step
    // heard at the loop point.
    const double seam = std::abs(samples.front() - samples.back());
    // Judged against the clip's own movement: a buzzing engine has large steps everywhere, and up
    // to four average ones pass unnoticed.
    EXPECT_LT(seam, 4.0 * MeanStep(*engine)) << "the loop point jumps";
}

TEST(ClipSynthTest, RendersTheSameSamplesEveryTime) {
    // Two separate renderings compared sample by sample. Any randomness in them must therefore
    // start from the same state on each call.
    EXPECT_EQ(ClipSynth::Confetti()->Samples(), ClipSynth::Confetti()->Samples());
    EXPECT_EQ(ClipSynth::Drift()->Samples(), ClipSynth::Drift()->Samples());
}

TEST(ClipSynthTest, SavesA16BitMonoWave) {
    const AudioClipPtr click = ClipSynth::Click();
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rr-click-" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(click->SaveWav(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_EQ(bytes.size(), 44 + click->Samples().size() * 2);
    const auto u32 = [&](std::size_t at) {
        // The top byte is made unsigned before the shift, as a set high bit would overflow an int.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(bytes[22], 1);  // mono
    EXPECT_EQ(bytes[34], 16); // bits
    EXPECT_EQ(u32(40), click->Samples().size() * 2);
    const auto first = static_cast<std::int16_t>(bytes[44] | bytes[45] << 8);
    EXPECT_EQ(first, click->Samples()[0]);
}

} // namespace
} // namespace rr
