#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

// The animation controller of a pedestrian body and of the exit barrier: it
// plays one named clip from a normalised time while it is enabled, and holds
// still while disabled. The engine has no animation system yet, so this keeps
// the clip clock that the game's rules read and drive; a renderer may pose a
// model from state() and normalizedTime.
class ClipAnimator : public rr::ComponentOf<ClipAnimator> {
public:
    // Seconds one pass of a clip lasts; set in the template.
    float length = 1.0f;
    // Whether a clip that reaches its end starts again (a walk cycle) or stops there.
    bool loop = true;

    // Starts clip `state` at normalisedTime (0 = its start, 1 = its end).
    // Works whether or not the component is enabled; a disabled one holds the pose.
    void Play(std::string_view state, float normalisedTime = 0.0f);
    const std::string& State() const { return mState; }
    float NormalizedTime() const { return mNormalizedTime; }
    // Clips played since creation; lets tests see a restart of the same clip.
    int PlayCount() const { return mPlayCount; }

    void Update() override;

private:
    std::string mState;
    float mNormalizedTime = 0.0f;
    int mPlayCount = 0;
};
