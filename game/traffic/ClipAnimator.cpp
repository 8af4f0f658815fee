/*
 * Runs one clip player for the played state and another for the rest state, and poses the parts
 * from one of them. Update uses the rest until Play has set a state; switching on or off restarts
 * the ease both share.
 */
#include "game/traffic/ClipAnimator.h"

#include "engine/timing/Time.h"

#include <utility>

void ClipAnimator::Play(std::string_view state, float normalisedTime) {
    mState = std::string(state);
    if (auto clip = FindClip(state)) {
        mPlayer.Play(std::move(clip), normalisedTime);
    } else {
        mPlayer.PlayClock(length, loop ? rr::WrapMode::Loop : rr::WrapMode::Once, normalisedTime);
    }
    ++mPlayCount;
}

void ClipAnimator::OnEnable() {
    mEased = 0.0f;
    if (mState.empty() && !defaultState.empty()) {
        Play(defaultState);
    }
}

void ClipAnimator::Update() {
    const float seconds = rr::Time::DeltaTime();
    if (mState.empty()) {
        Rest(seconds);
        return;
    }
    if (mPlayer.Advance(seconds * speed) && onClipEnd) {
        onClipEnd(mState);
    }
    mPlayer.Pose(GetGameObject(), Ease(seconds));
}

void ClipAnimator::OnDisable() {
    mEased = 0.0f;
    // With a blend set, zero seconds gives a share of 0, so the parts stay put until the owner
    // calls Rest; without one they cut to the rest pose here.
    Rest(0.0f);
}

void ClipAnimator::Rest(float seconds) {
    if (restState.empty()) {
        return;
    }
    if (mRest.Clip() == nullptr) {
        mRest.Play(FindClip(restState), 0.0f);
    }
    mRest.Advance(seconds);
    mRest.Pose(GetGameObject(), Ease(seconds));
}

float ClipAnimator::Ease(float seconds) {
    // With blendSeconds 0.3 and frames of 0.1 the shares are 1/3, 1/2 and 1, equal steps towards a
    // still pose; afterwards the share stays 1.
    const float left = blendSeconds - mEased;
    mEased += seconds;
    return left > seconds ? seconds / left : 1.0f;
}

std::shared_ptr<const rr::AnimationClip> ClipAnimator::FindClip(std::string_view state) const {
    return clips ? clips->Find(state) : nullptr;
}
