#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace rr::AudioTweens {

TweenHandle Pitch(AudioSource& source, float to, float duration) {
    AudioSource* target = &source; // the getter and setter run only while it lives
    return Tweens::To<float>(
        TweenTarget(source), [target] { return target->pitch; },
        [target](float value) {
            target->pitch = std::max(value, 0.0f);
            target->Refresh();
        },
        to, duration);
}

} // namespace rr::AudioTweens
