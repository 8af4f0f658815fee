#pragma once

#include "engine/audio/AudioClip.h"

#include <vector>

namespace rr {

// The game's sounds, synthesised in code (no sound files ship with the game):
// tones with harmonics, envelopes, filtered noise bursts and pitch sweeps.
// Each call renders a fresh clip, the same samples every time, in about 10 ms
// of an optimised build: keep the result rather than calling per play.
// Callable any time, without a device.
namespace ClipSynth {

inline constexpr int kSampleRate = 44100;

// A double "meep meep" of a small car's horn.
AudioClipPtr Horn();
// A bright two-note pickup chime.
AudioClipPtr Coin();
// Tyres squealing through a turn.
AudioClipPtr Drift();
// A small engine idling; exactly one second that loops without a seam.
AudioClipPtr EngineLoop();
// A short rising fanfare ending on a held major chord.
AudioClipPtr Win();
// A party popper's pop followed by falling sparkles.
AudioClipPtr Confetti();
// Reels spinning: quick ticking bleeps over a pentatonic run.
AudioClipPtr SlotMachine();
// An upward sweep into a shimmering bell chord.
AudioClipPtr Prize();
// A sad descending "wah wah wah waah".
AudioClipPtr Lose();
// A soft, short interface tick.
AudioClipPtr Click();

// Every clip above, in that order, named "horn", "coin", "drift",
// "engine-loop", "win", "confetti", "slot-machine", "prize", "lose", "click".
std::vector<AudioClipPtr> All();

} // namespace ClipSynth
} // namespace rr
