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
    if (mState.empty() && !defaultState.empty()) {
        Play(defaultState);
    }
}

void ClipAnimator::Update() {
    if (mState.empty()) {
        return;
    }
    if (mPlayer.Advance(rr::Time::DeltaTime() * speed) && onClipEnd) {
        onClipEnd(mState);
    }
    mPlayer.Pose(GetGameObject());
}

void ClipAnimator::OnDisable() {
    if (restState.empty()) {
        return;
    }
    if (mRest.Clip() == nullptr) {
        mRest.Play(FindClip(restState), 0.0f);
    }
    mRest.Pose(GetGameObject());
}

std::shared_ptr<const rr::AnimationClip> ClipAnimator::FindClip(std::string_view state) const {
    return clips ? clips->Find(state) : nullptr;
}
