#pragma once

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

class ClipAnimator;

// The exit barrier: counts each car out once, lifts for the cars and lowers
// 1.5 s after the last one arrived.
//
// The clip "animBarrie" lifts the barrier in its first half and lowers it in
// its second; the animator is enabled only while a lift or a lower plays.
class BarrierControl : public rr::BehaviourOf<BarrierControl> {
public:
    // Found on creation on this object or its children; made on this object if none.
    rr::Ref<ClipAnimator> barrierAnim;
    // Seconds of the open period, restarted by each arriving car; 0 when idle.
    float timeOpen = 0.0f;

    void Awake() override;
    void OnTriggerEnter(rr::Collider& other) override;
    void OnTriggerExit(rr::Collider& other) override;

    // The open-close cycle, and one half of the clip (lift from 0, lower from 0.5).
    rr::Routine OpenBarrier();
    rr::Routine PlayBarrier(float normalisedTime);
};
