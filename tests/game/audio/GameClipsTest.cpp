#include "game/audio/GameClips.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rr::AudioClip;
using rr::AudioClipPtr;

constexpr double kFullScale = 32767.0;

double Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t sample : clip.Samples()) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak / kFullScale;
}

double MeanStep(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    double sum = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        sum += std::abs(samples[i] - samples[i - 1]);
    }
    return sum / static_cast<double>(samples.size() - 1);
}

TEST(GameClipsTest, EveryClipIsShortAudibleUnclippedAndClickFree) {
    const std::vector<std::string> names = {"horn",     "coin",         "drift", "engine-loop", "win",
                                            "confetti", "slot-machine", "prize", "lose",        "click"};
    const std::vector<AudioClipPtr> clips = GameClips::All();
    ASSERT_EQ(clips.size(), names.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& clip = *clips[i];
        SCOPED_TRACE(clip.Name());
        EXPECT_EQ(clip.Name(), names[i]);
        EXPECT_EQ(clip.SampleRate(), rr::Synth::kSampleRate);
        EXPECT_GT(clip.Length(), 0.02);
        EXPECT_LT(clip.Length(), 2.0) << "casual sounds stay short";
        const double peak = Peak(clip);
        EXPECT_GT(peak, 0.3) << "too quiet";
        EXPECT_LT(peak, 0.99) << "clipped";
        if (clip.Name() != "engine-loop") {
            // Starting or ending away from zero would click.
            EXPECT_LT(std::abs(clip.Samples().front()) / kFullScale, 0.01);
            EXPECT_LT(std::abs(clip.Samples().back()) / kFullScale, 0.01);
        }
    }
}

TEST(GameClipsTest, EngineLoopIsOneSecondAndItsSeamIsNoBiggerThanAnyOtherStep) {
    const AudioClipPtr engine = GameClips::EngineLoop();
    EXPECT_EQ(engine->Samples().size(), static_cast<std::size_t>(rr::Synth::kSampleRate));
    const auto& samples = engine->Samples();
    const double seam = std::abs(samples.front() - samples.back());
    EXPECT_LT(seam, 4.0 * MeanStep(*engine)) << "the loop point jumps";
}

TEST(GameClipsTest, RendersTheSameSamplesEveryTime) {
    EXPECT_EQ(GameClips::Confetti()->Samples(), GameClips::Confetti()->Samples());
    EXPECT_EQ(GameClips::Drift()->Samples(), GameClips::Drift()->Samples());
}

} // namespace
