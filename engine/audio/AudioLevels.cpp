/*
 * Turns a clip's samples into the figures of AudioLevels. Of gathers the peak, the total energy, a
 * sliding window's energy and the energy passed by each band's filter in one pass, then takes
 * square roots and applies the scale. Onsets take a second path: Envelope reduces the clip to
 * frame loudness and CountOnsets looks for jumps in it. An empty clip gives zeros.
 */
#include "engine/audio/AudioLevels.h"

#include "engine/audio/SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rr {
namespace {

constexpr double kFullScale = 32767.0;

// Loudness in 10 ms frames, as RMS.
std::vector<double> Envelope(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    // 441 samples at 44100 Hz. The minimum of 1 keeps the loop advancing at rates below 100 Hz.
    const auto frame = static_cast<std::size_t>(std::max(1, clip.SampleRate() / 100));
    std::vector<double> envelope;
    for (std::size_t start = 0; start < samples.size(); start += frame) {
        const std::size_t end = std::min(samples.size(), start + frame);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) {
            sum += (samples[i] / kFullScale) * (samples[i] / kFullScale);
        }
        // Divides by the frame's real length, so a short last frame is not read as quieter than it
        // is.
        envelope.push_back(std::sqrt(sum / static_cast<double>(end - start)));
    }
    return envelope;
}

int CountOnsets(const std::vector<double>& envelope) {
    constexpr double kJump = 2.0;        // 6 dB
    constexpr double kFloor = 0.0316;    // 30 dB below the loudest frame
    constexpr std::size_t kLookBack = 3; // frames the jump is measured over
    const double loudest = envelope.empty() ? 0.0 : *std::max_element(envelope.begin(), envelope.end());
    int onsets = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        const std::size_t from = i >= kLookBack ? i - kLookBack : 0;
        const double before = i == 0 ? 0.0
                                     : *std::min_element(envelope.begin() + static_cast<std::ptrdiff_t>(from),
                                                         envelope.begin() + static_cast<std::ptrdiff_t>(i));
        const bool rises =
            envelope[i] >= kJump * before && envelope[i] >= kFloor * loudest && envelope[i] > 0.0;
        if (rises && (onsets == 0 || i >= last + kLookBack)) {
            ++onsets;
            last = i;
        }
    }
    return onsets;
}

} // namespace

AudioLevels AudioLevels::Of(const AudioClip& clip, double scale) {
    const auto& samples = clip.Samples();
    AudioLevels levels;
    if (samples.empty()) {
        return levels;
    }
    // 2205 samples at 44100 Hz. A shorter clip becomes the whole window, which makes loudest equal
    // rms.
    const std::size_t window =
        std::clamp<std::size_t>(static_cast<std::size_t>(kWindow * clip.SampleRate()), 1, samples.size());
    double total = 0.0;
    double inWindow = 0.0;
    double loudestSum = 0.0;
    int peak = 0;
    std::vector<SynthFilter> filters;
    for (std::size_t band = 0; band < kBandCentres.size(); ++band) {
        filters.emplace_back(FilterMode::Band, 1.4); // about an octave wide
    }
    std::array<double, 7> bandSums{};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double value = samples[i] / kFullScale;
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        total += value * value;
        inWindow += value * value;
        if (i >= window) {
            const double leaving = samples[i - window] / kFullScale;
            inWindow -= leaving * leaving;
        }
        // Partial windows are skipped; the first full one ends at i = window - 1.
        if (i + 1 >= window) {
            loudestSum = std::max(loudestSum, inWindow);
        }
        for (std::size_t band = 0; band < kBandCentres.size(); ++band) {
            const double filtered = filters[band].Process(value, kBandCentres[band]);
            bandSums[band] += filtered * filtered;
        }
    }
    levels.peak = scale * peak / kFullScale;
    levels.rms = scale * std::sqrt(total / static_cast<double>(samples.size()));
    levels.loudest = scale * std::sqrt(std::max(0.0, loudestSum) / static_cast<double>(window));
    for (std::size_t band = 0; band < kBandCentres.size(); ++band) {
        levels.bands[band] = scale * std::sqrt(bandSums[band] / static_cast<double>(samples.size()));
    }
    // The scale is left out because the onset thresholds are ratios, from which a positive scale
    // cancels.
    levels.onsets = CountOnsets(Envelope(clip));
    return levels;
}

// Half of full scale gives about -6.02 dB. Negative levels also give -inf, where log10 would
// return NaN.
double AudioLevels::Decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

} // namespace rr
