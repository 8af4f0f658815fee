#pragma once

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {

enum class FilterMode { Low, Band, High };

// Chamberlin state-variable filter: one pole pair, cheap to sweep per sample
// (the cutoff is given with every sample). Cutoffs above a sixth of the
// sample rate are held there, where the filter stays stable.
class SynthFilter {
public:
    SynthFilter(FilterMode mode, double resonance) : mMode(mode), mDamping(1.0 / std::max(resonance, 0.5)) {}

    double Process(double input, double cutoff) {
        constexpr double kRate = Synth::kSampleRate;
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, kRate / 6.0) / kRate);
        mLow += f * mBand;
        const double high = input - mLow - mDamping * mBand;
        mBand += f * high;
        switch (mMode) {
        case FilterMode::Low:
            return mLow;
        case FilterMode::Band:
            return mBand;
        case FilterMode::High:
            return high;
        }
        return mLow;
    }

private:
    FilterMode mMode;
    double mDamping;
    double mLow = 0.0;
    double mBand = 0.0;
};

} // namespace rr
