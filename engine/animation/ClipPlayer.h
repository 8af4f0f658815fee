#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace rr {

class GameObject;

// Plays one clip on a model: a clock in normalised time (0 = the clip's
// start, 1 = its end) and the posing of the parts the clip names. A part is
// found by its path once and again only if it goes, so a part rebuilt in
// place is posed and a removed one is skipped. The clock can also run
// without a clip, so rules that time themselves by it work on a bare model.
class ClipPlayer {
public:
    // Starts `clip` at normalisedTime, with the clip's length and wrap.
    void Play(std::shared_ptr<const AnimationClip> clip, float normalisedTime);
    // Starts a clock of `length` seconds with nothing to pose.
    void PlayClock(float length, WrapMode wrap, float normalisedTime);

    // Moves the clock on; true exactly once, on the step a clip that plays
    // once reaches its end.
    bool Advance(float seconds);
    float NormalizedTime() const { return mNormalizedTime; }
    const AnimationClip* Clip() const { return mClip.get(); }

    // Sets the parts below `root` (and root itself, for an empty path) to
    // the clip's pose at the current time; a weight below 1 moves them only
    // that fraction of the way from where they are, to ease into a pose.
    void Pose(GameObject& root, float weight = 1.0f);

private:
    void Start(float length, WrapMode wrap, float normalisedTime);
    GameObject* Target(GameObject& root, std::size_t track);

    std::shared_ptr<const AnimationClip> mClip;
    float mLength = 0.0f;
    WrapMode mWrap = WrapMode::Once;
    float mNormalizedTime = 0.0f;
    bool mEnded = false;
    std::vector<Ref<GameObject>> mTargets;
};

} // namespace rr
