#pragma once

#include "engine/audio/AudioClip.h"

#include <vector>

// The game's sounds, synthesised in code (no sound files ship with the game):
// tones with harmonics, envelopes, filtered noise bursts and pitch sweeps, at
// rr::Synth::kSampleRate. Each call renders a fresh clip, the same samples
// every time, in about 10 ms of an optimised build: keep the result rather
// than calling per play. Callable any time, without a device.
namespace GameClips {

// A double "meep meep" of a small car's horn.
rr::AudioClipPtr Horn();
// A bright two-note pickup chime.
rr::AudioClipPtr Coin();
// Tyres squealing through a turn.
rr::AudioClipPtr Drift();
// A small engine idling; exactly one second that loops without a seam.
rr::AudioClipPtr EngineLoop();
// A short rising fanfare ending on a held major chord.
rr::AudioClipPtr Win();
// A party popper's pop followed by falling sparkles.
rr::AudioClipPtr Confetti();
// Reels spinning: quick ticking bleeps over a pentatonic run.
rr::AudioClipPtr SlotMachine();
// An upward sweep into a shimmering bell chord.
rr::AudioClipPtr Prize();
// A sad descending "wah wah wah waah".
rr::AudioClipPtr Lose();
// A soft, short interface tick.
rr::AudioClipPtr Click();

// Every clip above, in that order, named "horn", "coin", "drift",
// "engine-loop", "win", "confetti", "slot-machine", "prize", "lose", "click".
std::vector<rr::AudioClipPtr> All();

} // namespace GameClips
