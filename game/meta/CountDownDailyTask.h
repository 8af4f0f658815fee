#pragma once

// The daily tasks' day: a wall-clock period that ends at the first local
// midnight after the board last started a day. It steps only while the
// board is shown (it sits on the dialog), so a day that ended while the
// board was closed is noticed at its next opening: then every position and
// the day bar start over, the shop's count of ad unlocks goes back to 0 and
// one more day played is counted and reported.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class CountDownDailyTask : public rr::ComponentOf<CountDownDailyTask> {
public:
    inline static constexpr int SECONDS_PER_DAY = 86400;

    float timeValue = static_cast<float>(SECONDS_PER_DAY);
    rr::Ref<rr::Text> timerText;

    void Update() override { ShowTask(); }

    // The step: the day's reset once the period is over; otherwise the
    // seconds left, saved and shown.
    void ShowTask();
    // Starts the next period at today's local midnight.
    void SaveTask();
    // "hh:mm:ss" of t seconds (at least 0) in timerText.
    void DisplayTime(float t);
    // The saved seconds left; 0 or less, the day is over.
    static float TimeLeft();

private:
    void ResetDay();
};
