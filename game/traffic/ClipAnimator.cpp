#include "game/traffic/ClipAnimator.h"

#include "engine/timing/Time.h"

#include <cmath>

void ClipAnimator::Play(std::string_view state, float normalisedTime) {
    mState = std::string(state);
    mNormalizedTime = normalisedTime;
    ++mPlayCount;
}

void ClipAnimator::Update() {
    if (mState.empty() || length <= 0.0f) {
        return;
    }
    mNormalizedTime += rr::Time::DeltaTime() / length;
    if (mNormalizedTime >= 1.0f) {
        mNormalizedTime = loop ? mNormalizedTime - std::floor(mNormalizedTime) : 1.0f;
    }
}
