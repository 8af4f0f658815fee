#pragma once

// The login calendar's wall-clock count-down to the next claim. A claim
// restarts it from the local midnight that began the day of the claim, so the
// next claim is due at the first midnight after it however late the claim
// was; every frame it recomputes the seconds left from that stamp into
// "DailyTimeLeft_", which the end of loading reads to decide whether the
// calendar opens. Lives on an object that is active from the scene's start,
// so its first step runs before the loading ends.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class CountDownDaily : public rr::ComponentOf<CountDownDaily> {
public:
    inline static constexpr int SECONDS_PER_DAY = 86400;

    float timeValue = static_cast<float>(SECONDS_PER_DAY);
    rr::Ref<rr::Text> timerText;

    void Awake() override { ShowTask(); }
    void Update() override { ShowTask(); }

    // The timer step: nothing while a claim is due; otherwise the seconds
    // left, saved and shown.
    void ShowTask();
    // Restarts the count-down from today's local midnight.
    void SaveTask();
    // "hh:mm:ss" of t seconds (at least 0) in timerText.
    void DisplayTime(float t);
};
