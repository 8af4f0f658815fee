#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/ClipSet.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The animation controller of a pedestrian body and of the exit barrier: it
// plays one named clip of its clip set from a normalised time while it is
// enabled, posing the parts the clip names every frame, and holds still or
// rests while disabled. The game's rules drive it by state name and read its
// clock.
class ClipAnimator : public rr::ComponentOf<ClipAnimator> {
public:
    // The clips it plays, by state; shared by every clone of the template.
    std::shared_ptr<const rr::ClipSet> clips;
    // A state the set has no clip for still runs a clock of `length` seconds
    // that starts again (loop) or stops at its end, so the rules can time by it.
    float length = 1.0f;
    bool loop = true;
    // Play-back rate: 2 plays a clip in half its length.
    float speed = 1.0f;
    // The state an animator enabled before anything was played starts with
    // (a pedestrian set walking); empty: it waits for Play.
    std::string defaultState;
    // The state the parts rest in while the animator is disabled, or enabled
    // before anything was played (a pedestrian standing still): they take its
    // first pose, and it plays on for as long as its owner calls Rest. Empty:
    // they hold the pose they had.
    std::string restState;
    // Seconds the parts take to ease from the pose they have into the clip or
    // the rest that takes over when the animator is switched on or off; 0 cuts.
    float blendSeconds = 0.0f;
    // Called once with the state when a clip that plays once reaches its end.
    std::function<void(const std::string& state)> onClipEnd;

    // Starts clip `state` at normalisedTime (0 = its start, 1 = its end).
    // Works whether or not the component is enabled; a disabled one holds the pose.
    void Play(std::string_view state, float normalisedTime = 0.0f);
    const std::string& State() const { return mState; }
    float NormalizedTime() const { return mPlayer.NormalizedTime(); }
    // Clips played since creation; lets tests see a restart of the same clip.
    int PlayCount() const { return mPlayCount; }
    // Plays the rest state on by `seconds` and poses it, eased in; called
    // every frame by the owner of a disabled animator that should not freeze.
    void Rest(float seconds);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<const rr::AnimationClip> FindClip(std::string_view state) const;
    // The share of the way to the new pose this frame goes, so that the ease
    // ends blendSeconds after the switch.
    float Ease(float seconds);

    std::string mState;
    int mPlayCount = 0;
    float mEased = 0.0f; // since the last switch on or off
    rr::ClipPlayer mPlayer;
    rr::ClipPlayer mRest;
};
