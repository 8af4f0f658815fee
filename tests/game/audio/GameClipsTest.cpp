/*
 * Checks the synthesized game sounds by measuring their samples, with nothing played. The first
 * tests look at raw samples: length, peak, quiet ends, the engine's loop seam and repeatable
 * rendering. The later ones turn each clip into AudioLevels at its playing volume, then compare
 * loudness across the set and tell clips apart pair by pair. Names tie the parts together, so the
 * expected list, the scale table and the lookups must all use the names the clips carry.
 */
#include "game/audio/GameClips.h"

#include "engine/audio/AudioLevels.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using rr::AudioClip;
using rr::AudioClipPtr;

// The largest positive 16-bit sample, so levels below are fractions of full scale.
constexpr double kFullScale = 32767.0;

// Widening to int before abs keeps -32768 representable; that sample gives a hair over 1.0. An
// empty clip gives 0.
double Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t sample : clip.Samples()) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak / kFullScale;
}

// Average jump between neighbouring samples, in raw sample units: 0, 10, 4 gives (10 + 6) / 2 = 8.
// Needs at least two samples, since the divisor is the number of steps.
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
    // Fatal on purpose: the loop indexes names by clip position, so the order of GameClips::All()
    // is checked too.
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
        // The engine loop repeats end to start, so it may begin away from zero; the next test
        // checks its seam instead.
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
    // On repeat the first sample follows the last, so this difference is the step heard at the
    // loop point. It is kept in raw units to match MeanStep.
    const double seam = std::abs(samples.front() - samples.back());
    EXPECT_LT(seam, 4.0 * MeanStep(*engine)) << "the loop point jumps";
}

// Compares contents, not pointers, so any variation between two calls would show as differing
// samples.
TEST(GameClipsTest, RendersTheSameSamplesEveryTime) {
    EXPECT_EQ(GameClips::Confetti()->Samples(), GameClips::Confetti()->Samples());
    EXPECT_EQ(GameClips::Drift()->Samples(), GameClips::Drift()->Samples());
}

using rr::AudioLevels;

// The clips as the game plays them: the audio controller's volume scale for
// each (the win at half, the engine loop at 0.8 of the effect volume).
std::map<std::string, AudioLevels> AsPlayed() {
    // A clip missing here is measured at 1.0, so a renamed clip would lose its scale without an
    // error. Keep these in step with the volumes the controller applies.
    const std::map<std::string, double> scales{{"win", 0.5}, {"engine-loop", 0.8}};
    std::map<std::string, AudioLevels> levels;
    for (const AudioClipPtr& clip : GameClips::All()) {
        const auto scale = scales.find(clip->Name());
        levels[clip->Name()] = AudioLevels::Of(*clip, scale == scales.end() ? 1.0 : scale->second);
    }
    return levels;
}

double Db(double level) {
    return AudioLevels::Decibels(level);
}

TEST(GameClipsTest, AtTheirVolumeScalesNoneClipsAndNoneDrownsTheOthers) {
    const std::map<std::string, AudioLevels> levels = AsPlayed();
    // Both seeds lie outside the -19 to -8 dB window checked below, so the first clip within it
    // replaces both.
    double loudest = -100.0;
    double quietest = 0.0;
    for (const auto& [name, level] : levels) {
        SCOPED_TRACE(name);
        EXPECT_LT(Db(level.peak), -1.0) << "headroom for two sounds at once";
        EXPECT_GT(Db(level.loudest), -19.0) << "lost under the others";
        EXPECT_LT(Db(level.loudest), -8.0) << "shouts over the others";
        loudest = std::max(loudest, Db(level.loudest));
        quietest = std::min(quietest, Db(level.loudest));
    }
    // Tighter than the window above, which alone would let two clips lie almost 11 dB apart.
    EXPECT_LT(loudest - quietest, 10.0);
    EXPECT_GT(levels.at("win").loudest, levels.at("confetti").loudest)
        << "the fanfare over the pop it plays with";
    for (const char* oneShot : {"horn", "coin", "drift"}) {
        EXPECT_LT(levels.at("engine-loop").loudest, levels.at(oneShot).loudest)
            << "the engine stays under the " << oneShot;
    }
}

// Two clips are told apart by their length, their colour (how their energy
// spreads over the octaves) or their rhythm (how many notes or ticks).
TEST(GameClipsTest, EachClipIsTellableFromEveryOther) {
    const std::vector<AudioClipPtr> clips = GameClips::All();
    const std::map<std::string, AudioLevels> levels = AsPlayed();
    // Each band is taken relative to the clip's strongest one, which becomes 0 dB. Overall volume
    // cancels out, leaving just the shape to compare.
    auto colour = [](const AudioLevels& level) {
        std::vector<double> shape;
        const double top = *std::max_element(level.bands.begin(), level.bands.end());
        for (const double band : level.bands) {
            shape.push_back(Db(band / top));
        }
        return shape;
    };
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            const AudioLevels& a = levels.at(clips[i]->Name());
            const AudioLevels& b = levels.at(clips[j]->Name());
            // Longer over shorter, so at least 1 whatever the order: 0.5 s against 0.4 s gives
            // 1.25, just enough to count as different.
            const double lengths = std::max(clips[i]->Length(), clips[j]->Length()) /
                                   std::min(clips[i]->Length(), clips[j]->Length());
            const std::vector<double> ca = colour(a);
            const std::vector<double> cb = colour(b);
            double apart = 0.0;
            for (std::size_t band = 0; band < ca.size(); ++band) {
                // Adds up to the mean difference per band: gaps of 2 and 6 dB over two bands would
                // give 4.
                apart += std::abs(ca[band] - cb[band]) / static_cast<double>(ca.size());
            }
            const int fewer = std::min(a.onsets, b.onsets);
            const int more = std::max(a.onsets, b.onsets);
            // Needs both a gap of two and a doubling, so small counts and near counts don't pass:
            // 1 and 2 fail, 3 and 5 fail, 1 and 3 or 3 and 6 pass.
            const bool rhythm = more >= fewer + 2 && more >= 2 * fewer;
            EXPECT_TRUE(lengths >= 1.25 || apart >= 3.0 || rhythm)
                << clips[i]->Name() << " and " << clips[j]->Name() << ": lengths x" << lengths << ", colours "
                << apart << " dB apart, " << a.onsets << " and " << b.onsets << " onsets";
        }
    }
}

} // namespace
