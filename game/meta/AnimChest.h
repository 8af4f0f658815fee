#pragma once

// The 3-D crate of the chest and its opening: a shake that rattles with the
// slot-machine sound, a squash that pops, the lid flung open with a sparkle,
// and a hop back down to the reveal sound, all in kOpenSeconds. It sits on
// the crate's holder; every time the holder is shown the crate is put back in
// its rest pose, so each opening starts from the same place.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class AnimChest : public rr::BehaviourOf<AnimChest> {
public:
    // Shake and squash run to 1.0 s, the pop and lid at 1.0 s, the hop lands
    // at 2.0 s; the chest shows the prize at kOpenSeconds.
    static constexpr float kOpenSeconds = 2.5f;
    static constexpr int kShakeCycles = 5;
    static constexpr float kShakeDegrees = 15.0f;
    static constexpr float kShakeStepSeconds = 0.05f;
    static constexpr float kLidDegrees = -45.0f;
    static constexpr float kSquash = 0.3f;
    static constexpr float kPop = 0.5f;
    static constexpr float kSink = 0.2f;
    static constexpr float kHop = 1.5f;

    rr::Ref<rr::GameObject> crate;
    rr::Ref<rr::GameObject> topCrate; // the lid, hinged at its back edge
    glm::quat topCrateAngle{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 crateScale{1.0f};
    glm::vec3 cratePos{0.0f};
    rr::Ref<rr::ParticleSystem> star;

    // Records the rest pose.
    void Awake() override;
    // Back to the rest pose, whatever an opening left.
    void OnEnable() override;

    // Starts the shake, the squash and pop, and the hop side by side.
    void OpenCrate();

private:
    rr::Routine Vibrate();
    rr::Routine ScaleDownAndUp();
    rr::Routine MoveDownAndUp();
    // Stops every tween of the crate and its lid.
    void KillTweens() const;

    glm::quat mCrateAngle{1.0f, 0.0f, 0.0f, 0.0f};
};
