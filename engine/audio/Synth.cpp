/*
 * Makes curves as closures that copy their parameters, so a curve outlives the call that built it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace rr::Synth {

double Note(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Curve Constant(double value) {
    return [value](double) {
        return value;
    };
}

// Testing t < attack first means a zero attack starts at full level without dividing, for t from
// 0.
Curve Pluck(double attack, double decay) {
    return [attack, decay](double t) {
        return t < attack ? t / attack : std::exp(-(t - attack) / decay);
    };
}

Curve Hold(double attack, double release, double length) {
    return [attack, release, length](double t) {
        const double in = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        const double out = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
        return in * out;
    };
}

Curve Glide(double from, double to, double duration) {
    return [from, to, duration](double t) {
        const double u = std::clamp(t / duration, 0.0, 1.0);
        // Equal times give equal ratios: 200 to 800 passes 400 halfway. from must not be zero.
        return from * std::pow(to / from, u);
    };
}

} // namespace rr::Synth
