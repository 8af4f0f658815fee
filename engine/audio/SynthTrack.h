#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthFilter.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rr {

// A mono mix in floating point at Synth::kSampleRate, rendered into a clip at
// the end. Sounds added past the track's end are cut off there.
class SynthTrack {
public:
    explicit SynthTrack(double seconds);

    // A tone of the given partials whose fundamental follows frequency and
    // whose level follows envelope, from start for duration seconds. Partials
    // above the Nyquist frequency are left out, so sweeps never alias.
    void AddTone(double start, double duration, const Synth::Curve& frequency, const Synth::Curve& envelope,
                 std::initializer_list<Synth::Partial> partials, double gain);

    // Filtered noise whose cutoff follows cutoff and level follows envelope.
    void AddNoise(double start, double duration, const Synth::Curve& cutoff, const Synth::Curve& envelope,
                  FilterMode mode, double resonance, double gain, std::uint32_t seed);

    // Adds a whole-track signal computed per sample from the time (for loops).
    void AddSignal(const Synth::Curve& signal);

    std::size_t Size() const { return mMix.size(); }
    double& operator[](std::size_t i) { return mMix[i]; }

    // Fades the edges over 4 ms (so the clip never starts or ends on a click)
    // unless it loops, scales to the given peak (0 to 1), rounds off peaks
    // gently and converts to 16-bit samples.
    AudioClipPtr Finish(std::string name, double peak, bool loops = false);

private:
    std::pair<std::size_t, std::size_t> Span(double start, double duration) const;

    std::vector<double> mMix;
};

} // namespace rr
