#pragma once

#include "engine/audio/AudioClip.h"

#include <array>

namespace rr {

// How loud a clip is when played at a volume scale, for balancing a game's
// sounds against each other. Levels are linear (full scale 1); Decibels turns
// one into dB below full scale.
struct AudioLevels {
    static constexpr double kWindow = 0.05; // seconds of the loudest stretch

    double peak = 0.0;    // the largest sample
    double rms = 0.0;     // over the whole clip
    double loudest = 0.0; // RMS of the loudest 50 ms: what the ear takes as the clip's loudness
    // RMS in octave bands round kBandCentres, at the scale: the clip's colour,
    // to tell a thump from a chime or a hiss.
    static constexpr std::array<double, 7> kBandCentres{125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 7000.0};
    std::array<double, 7> bands{};
    // Notes, pops and ticks: times the 10 ms loudness jumps up by 6 dB or
    // more, within 30 dB of the loudest moment. A held chord has a few, a
    // rattle many.
    int onsets = 0;

    // The clip's levels at volume scale `scale`.
    static AudioLevels Of(const AudioClip& clip, double scale = 1.0);
    // 20·log10(level); -inf for 0.
    static double Decibels(double level);
};

} // namespace rr
