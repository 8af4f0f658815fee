/*
 * Runs a clock in fractions of a clip and poses a model's parts from it. Play and PlayClock both
 * reset the clock through Start; Advance moves it, and Pose samples the tracks at the time it has
 * reached. Target looks parts up lazily and caches them by track index.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <utility>

namespace rr {

void ClipPlayer::Play(std::shared_ptr<const AnimationClip> clip, float normalisedTime) {
    // Read before the move below empties the pointer. A null clip gives length 0, which Advance
    // treats as a stopped clock.
    const float length = clip ? clip->Length() : 0.0f;
    const WrapMode wrap = clip ? clip->Wrap() : WrapMode::Once;
    mClip = std::move(clip);
    // One empty slot per track, dropping parts cached for the previous clip; Pose and Target use
    // the same index for both lists.
    mTargets.assign(mClip ? mClip->Tracks().size() : 0, Ref<GameObject>());
    Start(length, wrap, normalisedTime);
}

void ClipPlayer::PlayClock(float length, WrapMode wrap, float normalisedTime) {
    mClip.reset();
    mTargets.clear();
    Start(length, wrap, normalisedTime);
}

void ClipPlayer::Start(float length, WrapMode wrap, float normalisedTime) {
    mLength = length;
    mWrap = wrap;
    mNormalizedTime = normalisedTime;
    mEnded = false;
}

bool ClipPlayer::Advance(float seconds) {
    if (mLength <= 0.0f || mEnded) {
        return false;
    }
    mNormalizedTime += seconds / mLength;
    if (mNormalizedTime < 1.0f) {
        return false;
    }
    if (mWrap == WrapMode::Loop) {
        // Keeps the overshoot: at 0.9 of a 2 s clip, a 0.5 s step gives 1.15, which wraps to 0.15.
        mNormalizedTime -= std::floor(mNormalizedTime);
        return false;
    }
    mNormalizedTime = 1.0f;
    mEnded = true;
    return true;
}

GameObject* ClipPlayer::Target(GameObject& root, std::size_t track) {
    Ref<GameObject>& target = mTargets[track];
    // A path that was not found leaves the slot empty, so it is searched again on the next Pose.
    if (!target || target->IsDestroyRequested()) {
        const std::string& path = mClip->Tracks()[track].path;
        Transform* found = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
        target = found != nullptr ? &found->GetGameObject() : nullptr;
    }
    return target.Get();
}

void ClipPlayer::Pose(GameObject& root, float weight) {
    if (!mClip) {
        return;
    }
    const float time = mNormalizedTime * mClip->Length();
    for (std::size_t i = 0; i < mTargets.size(); ++i) {
        GameObject* part = Target(root, i);
        if (part == nullptr) {
            continue;
        }
        const AnimationClip::Track& track = mClip->Tracks()[i];
        Transform& transform = part->GetTransform();
        // A whole weight sets the keyed values exactly.
        const bool whole = weight >= 1.0f;
        if (!track.position.Empty()) {
            const glm::vec3 keyed = track.position.Sample(time);
            // A partial weight starts from the current value, so repeated calls close in: at 0.5
            // towards 8, 0 becomes 4, then 6.
            transform.SetLocalPosition(whole ? keyed : glm::mix(transform.LocalPosition(), keyed, weight));
        }
        if (!track.rotation.Empty()) {
            const glm::quat keyed = track.rotation.Sample(time);
            transform.SetLocalRotation(whole ? keyed : glm::slerp(transform.LocalRotation(), keyed, weight));
        }
        if (!track.scale.Empty()) {
            const glm::vec3 keyed = track.scale.Sample(time);
            transform.SetLocalScale(whole ? keyed : glm::mix(transform.LocalScale(), keyed, weight));
        }
    }
}

} // namespace rr
