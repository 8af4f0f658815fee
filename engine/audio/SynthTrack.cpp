/*
 * Sums sounds into one floating-point buffer, mMix, and turns it into a 16-bit clip at the end.
 * AddTone and AddNoise take their sample range from Span and count curve time from its first
 * sample, while AddSignal covers the whole buffer in track time. Finish comes after them: its fade
 * rewrites mMix in place, so a second call would fade the edges twice.
 */
#include "engine/audio/SynthTrack.h"

#include "engine/audio/NoiseSource.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace rr {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = Synth::kSampleRate;
constexpr double kEdgeFade = 0.004;

} // namespace

SynthTrack::SynthTrack(double seconds) : mMix(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.0) {}

void SynthTrack::AddTone(double start, double duration, const Synth::Curve& frequency,
                         const Synth::Curve& envelope, std::initializer_list<Synth::Partial> partials,
                         double gain) {
    const auto [first, last] = Span(start, duration);
    double phase = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double f = frequency(t);
        double value = 0.0;
        for (const Synth::Partial& partial : partials) {
            if (f * partial.ratio < kRate * 0.45) {
                value += partial.level * std::sin(phase * partial.ratio);
            }
        }
        mMix[i] += gain * envelope(t) * value;
        // Phase is summed step by step, so a sweeping frequency bends the wave without a jump. It
        // is not wrapped at 2 pi, where a partial with a fractional ratio would jump.
        phase += kTwoPi * f / kRate;
    }
}

void SynthTrack::AddNoise(double start, double duration, const Synth::Curve& cutoff,
                          const Synth::Curve& envelope, FilterMode mode, double resonance, double gain,
                          std::uint32_t seed) {
    const auto [first, last] = Span(start, duration);
    NoiseSource noise(seed);
    SynthFilter filter(mode, resonance);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        mMix[i] += gain * envelope(t) * filter.Process(noise.Next(), cutoff(t));
    }
}

void SynthTrack::AddSignal(const Synth::Curve& signal) {
    for (std::size_t i = 0; i < mMix.size(); ++i) {
        mMix[i] += signal(static_cast<double>(i) / kRate);
    }
}

AudioClipPtr SynthTrack::Finish(std::string name, double peak, bool loops) {
    const std::size_t fade = loops ? 0 : static_cast<std::size_t>(kEdgeFade * kRate);
    for (std::size_t i = 0; i < fade && i < mMix.size(); ++i) {
        // The ramp starts at 0, so the first and last samples become silent; in a clip shorter
        // than two fades the ramps overlap and multiply.
        const double ramp = static_cast<double>(i) / static_cast<double>(fade);
        mMix[i] *= ramp;
        mMix[mMix.size() - 1 - i] *= ramp;
    }
    double loudest = 0.0;
    for (const double value : mMix) {
        loudest = std::max(loudest, std::abs(value));
    }
    // A silent mix has no peak to divide by and stays silent.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> samples(mMix.size());
    for (std::size_t i = 0; i < mMix.size(); ++i) {
        double value = mMix[i] * scale;
        // Above 0.9 the curve bends smoothly towards 1 instead of clipping.
        if (std::abs(value) > 0.9) {
            // A value of 1.0 has excess 0.1 and comes out as 0.9 + 0.1 * tanh(1), about 0.976.
            const double excess = std::abs(value) - 0.9;
            value = std::copysign(0.9 + 0.1 * std::tanh(excess / 0.1), value);
        }
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), Synth::kSampleRate);
}

// Half-open sample range with both ends held inside the mix: start -1 with duration 3 covers the
// track's first 2 seconds.
std::pair<std::size_t, std::size_t> SynthTrack::Span(double start, double duration) const {
    const auto first = std::min(mMix.size(), static_cast<std::size_t>(std::max(0.0, start) * kRate));
    const auto last =
        std::min(mMix.size(), static_cast<std::size_t>(std::max(0.0, start + duration) * kRate));
    return {first, last};
}

} // namespace rr
