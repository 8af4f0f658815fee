#pragma once

#include "engine/tween/TweenHandle.h"

namespace rr {

class AudioSource;

// Tweens of audio sources, on Tweens::To: the source is the target, so
// Tweens::Kill(TweenTarget(source)) cancels them and they die with it.
namespace AudioTweens {

// Pitch from its value at the tween's first update to `to` (clamped at 0)
// over duration game seconds; the source's clock follows every step.
TweenHandle Pitch(AudioSource& source, float to, float duration);

} // namespace AudioTweens
} // namespace rr
