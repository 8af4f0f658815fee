#include "game/audio/GameClips.h"

#include "engine/audio/NoiseSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace GameClips {
namespace {

using rr::AudioClipPtr;
using rr::FilterMode;
using rr::NoiseSource;
using rr::SynthFilter;
using rr::SynthTrack;
using rr::Synth::Constant;
using rr::Synth::Curve;
using rr::Synth::Glide;
using rr::Synth::Hold;
using rr::Synth::Note;
using rr::Synth::Partial;
using rr::Synth::Pluck;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = rr::Synth::kSampleRate;

// A soft square: the odd harmonics at 1/n, cut off early so it stays round.
constexpr std::initializer_list<Partial> kSoftSquare = {{1, 1.0}, {3, 0.33}, {5, 0.2}, {7, 0.1}, {9, 0.05}};
// A brassy saw: every harmonic at about 1/n.
constexpr std::initializer_list<Partial> kBrass = {{1, 1.0}, {2, 0.55}, {3, 0.4},  {4, 0.28},
                                                   {5, 0.2}, {6, 0.14}, {7, 0.09}, {8, 0.06}};
// A struck bell: inharmonic partials.
constexpr std::initializer_list<Partial> kBell = {{1, 1.0}, {2.76, 0.45}, {5.40, 0.22}, {8.93, 0.1}};
// A mellow flute-like tone.
constexpr std::initializer_list<Partial> kFlute = {{1, 1.0}, {2, 0.25}, {3, 0.12}};

} // namespace

AudioClipPtr Horn() {
    SynthTrack track(0.62);
    // Two notes a major third apart, as a small car's twin horns are tuned,
    // slightly detuned so they beat a little.
    for (const double start : {0.0, 0.3}) {
        const double length = start == 0.0 ? 0.2 : 0.3;
        const Curve level = Hold(0.012, 0.05, length);
        track.AddTone(start, length, Constant(415.0), level, kSoftSquare, 0.5);
        track.AddTone(start, length, Constant(523.0 * 1.003), level, kSoftSquare, 0.42);
        track.AddNoise(start, length, Constant(900.0), level, FilterMode::Band, 2.0, 0.15, 11);
    }
    return track.Finish("horn", 0.6);
}

AudioClipPtr Coin() {
    SynthTrack track(0.45);
    track.AddTone(0.0, 0.075, Constant(Note(83)), Hold(0.003, 0.01, 0.075), kSoftSquare, 0.5);
    track.AddTone(0.07, 0.38, Constant(Note(88)), Pluck(0.003, 0.12), kSoftSquare, 0.5);
    track.AddTone(0.07, 0.38, Constant(Note(100)), Pluck(0.002, 0.06), {{1, 1.0}}, 0.15);
    return track.Finish("coin", 0.6);
}

AudioClipPtr Drift() {
    const double length = 0.75;
    SynthTrack track(length);
    const Curve level = [length](double t) {
        const double swell = std::min(1.0, t / 0.06);
        const double fade = std::clamp((length - t) / 0.35, 0.0, 1.0);
        return swell * fade * fade * (0.85 + 0.15 * std::sin(kTwoPi * 9.0 * t));
    };
    // The squeal: a whistle that wobbles and sags as the tyres let go.
    const Curve squeal = [](double t) {
        return 1750.0 - 260.0 * t + 40.0 * std::sin(kTwoPi * 7.0 * t);
    };
    track.AddTone(0.0, length, squeal, level, {{1, 1.0}, {2, 0.2}}, 0.35);
    // The rubber: resonant noise around the squeal.
    track.AddNoise(0.0, length, squeal, level, FilterMode::Band, 6.0, 0.9, 23);
    track.AddNoise(0.0, length, Constant(3800.0), level, FilterMode::Band, 1.5, 0.25, 29);
    return track.Finish("drift", 0.7);
}

AudioClipPtr EngineLoop() {
    // One second exactly: every frequency and modulation rate below is a
    // whole number of hertz, so the last sample runs straight into the first.
    SynthTrack track(1.0);
    constexpr double kFiring = 80.0; // a small, toy-like engine ticking over
    constexpr double kThrob = 12.0;  // the uneven beat of the cylinders
    constexpr double kWobble = 3.0;  // slow unsteadiness of the idle
    track.AddSignal([](double t) {
        const double wobble = 0.6 * std::sin(kTwoPi * kWobble * t); // phase deviation, radians
        const double phase = kTwoPi * kFiring * t + wobble;
        double value = 0.0;
        const double levels[] = {1.0, 0.8, 0.55, 0.4, 0.28, 0.18, 0.12, 0.08, 0.05, 0.03};
        for (int n = 1; n <= 10; ++n) {
            value += levels[n - 1] * std::sin(n * phase + 0.3 * n);
        }
        const double throb = 0.75 + 0.25 * std::sin(kTwoPi * kThrob * t);
        return value * throb;
    });
    // Exhaust rumble: low-passed noise, filtered twice round the loop so the
    // filter's state at the end is the state it began with.
    NoiseSource noise(41);
    std::vector<double> raw(track.Size());
    for (double& value : raw) {
        value = noise.Next();
    }
    SynthFilter filter(FilterMode::Low, 0.7);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const double filtered = filter.Process(raw[i], 320.0);
            if (pass == 1) {
                const double t = static_cast<double>(i) / kRate;
                track[i] += 2.2 * filtered * (0.7 + 0.3 * std::sin(kTwoPi * kThrob * t + 1.0));
            }
        }
    }
    return track.Finish("engine-loop", 0.55, true);
}

AudioClipPtr Win() {
    SynthTrack track(1.35);
    // C5 E5 G5 rising, then a held C major chord with a gentle vibrato.
    const double arpeggio[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        track.AddTone(0.1 * i, 0.16, Constant(Note(arpeggio[i])), Pluck(0.006, 0.09), kBrass, 0.45);
    }
    const double chord[] = {72, 76, 79, 84};
    for (const double note : chord) {
        const double base = Note(note);
        const Curve vibrato = [base](double t) {
            return base * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t));
        };
        track.AddTone(0.3, 1.05, vibrato, Hold(0.02, 0.45, 1.05), kBrass, 0.28);
        track.AddTone(0.3, 1.05, Constant(base * 2.0), Pluck(0.004, 0.35), kBell, 0.06);
    }
    return track.Finish("win", 0.95);
}

AudioClipPtr Confetti() {
    SynthTrack track(1.0);
    // The pop: a broadband crack with a low thump under it.
    track.AddNoise(0.0, 0.12, Glide(6000.0, 1500.0, 0.08), Pluck(0.001, 0.025), FilterMode::Low, 0.8, 1.0,
                   53);
    track.AddTone(0.0, 0.1, Glide(180.0, 60.0, 0.08), Pluck(0.001, 0.03), {{1, 1.0}}, 0.6);
    // Sparkles: short high blips, thinning out as the paper falls.
    NoiseSource pick(59);
    double start = 0.05;
    for (int i = 0; i < 18 && start < 0.9; ++i) {
        const double frequency = 2500.0 + 3500.0 * pick.Unit();
        const double level = 0.5 * (1.0 - start);
        track.AddTone(start, 0.07, Constant(frequency), Pluck(0.002, 0.018), {{1, 1.0}, {2.01, 0.3}}, level);
        start += 0.02 + 0.05 * pick.Unit() * (1.0 + start * 1.5);
    }
    return track.Finish("confetti", 0.55);
}

AudioClipPtr SlotMachine() {
    SynthTrack track(1.2);
    // Reels ticking past a pentatonic run; each bleep has a mechanical tick.
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88};
    NoiseSource pick(67);
    for (int i = 0; i < 17; ++i) {
        const double start = 0.065 * i;
        const auto step = static_cast<std::size_t>(pick.Unit() * 7.99);
        const double note = scale[std::min<std::size_t>(step, 7)];
        track.AddTone(start, 0.06, Constant(Note(note)), Pluck(0.002, 0.025), kSoftSquare, 0.3);
        track.AddNoise(start, 0.015, Constant(2500.0), Pluck(0.0005, 0.003), FilterMode::Band, 3.0, 0.5,
                       71 + static_cast<std::uint32_t>(i));
    }
    return track.Finish("slot-machine", 0.7);
}

AudioClipPtr Prize() {
    SynthTrack track(1.5);
    // Whoosh up, then a G major bell chord that shimmers away.
    track.AddTone(0.0, 0.28, Glide(500.0, 1800.0, 0.26), Hold(0.02, 0.06, 0.28), kFlute, 0.3);
    track.AddNoise(0.0, 0.28, Glide(800.0, 5000.0, 0.26), Hold(0.05, 0.08, 0.28), FilterMode::Band, 2.0, 0.35,
                   79);
    const double chord[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.26 + 0.03 * i;
        track.AddTone(start, 1.5 - start, Constant(Note(chord[i])), Pluck(0.003, 0.38), kBell, 0.25);
        const double base = Note(chord[i]);
        const Curve shimmer = [base](double t) {
            return base * (1.0 + 0.003 * std::sin(kTwoPi * 6.0 * t));
        };
        track.AddTone(start, 1.5 - start, shimmer, Hold(0.05, 0.7, 1.5 - start), kFlute, 0.08);
    }
    return track.Finish("prize", 0.8);
}

AudioClipPtr Lose() {
    SynthTrack track(1.75);
    // Falling semitones on a muted brass tone; the last note sags and wobbles.
    const double notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const double start = 0.32 * i;
        const Curve wah = [](double t) {
            return std::sin(std::numbers::pi * std::min(1.0, t / 0.3)) + 0.05;
        };
        track.AddTone(start, 0.3, Constant(Note(notes[i])), wah, kBrass, 0.4);
    }
    const double base = Note(64);
    const Curve sag = [base](double t) {
        return base * std::pow(2.0, -0.6 * std::max(0.0, t - 0.25) / 12.0) *
               (1.0 + 0.012 * std::sin(kTwoPi * 6.0 * t) * std::min(1.0, t / 0.3));
    };
    track.AddTone(0.96, 0.78, sag, Hold(0.06, 0.35, 0.78), kBrass, 0.42);
    return track.Finish("lose", 0.6);
}

AudioClipPtr Click() {
    SynthTrack track(0.05);
    track.AddTone(0.0, 0.05, Glide(1600.0, 700.0, 0.03), Pluck(0.001, 0.009), {{1, 1.0}, {2, 0.2}}, 0.6);
    track.AddNoise(0.0, 0.01, Constant(5000.0), Pluck(0.0003, 0.002), FilterMode::High, 0.7, 0.25, 89);
    return track.Finish("click", 0.65);
}

std::vector<AudioClipPtr> All() {
    return {Horn(),     Coin(),        Drift(), EngineLoop(), Win(),
            Confetti(), SlotMachine(), Prize(), Lose(),       Click()};
}

} // namespace GameClips
