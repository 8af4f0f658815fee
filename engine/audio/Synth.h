#pragma once

#include <functional>

// The building blocks of synthesised clips, with NoiseSource, SynthFilter and
// SynthTrack: pitches, envelopes and sweeps as curves of the time since a note
// began, and the partials that give a tone its colour. A game writes its
// sounds with these instead of shipping sound files.
namespace rr::Synth {

inline constexpr int kSampleRate = 44100;

using Curve = std::function<double(double)>; // of seconds since the note began

// One harmonic of a tone: frequency ratio to the fundamental and level.
struct Partial {
    double ratio;
    double level;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Note(double midi);

Curve Constant(double value);

// Linear ramp up over attack, then exponential decay with time constant decay.
Curve Pluck(double attack, double decay);

// Ramp up over attack, hold, ramp down over the last release seconds of length.
Curve Hold(double attack, double release, double length);

// Exponential glide from one frequency to another over duration, then held.
Curve Glide(double from, double to, double duration);

} // namespace rr::Synth
