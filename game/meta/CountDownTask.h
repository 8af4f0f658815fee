#pragma once

// A task row's wait between a completed task and the next one, on the wall
// clock: the start is saved as a date stamp, so time spent away from the
// board counts as soon as the board shows again. The wait runs down only
// while its row is shown (Update runs only then); when it has run out and
// the row is empty, the board draws the row's next task.
//
// Saved keys, per row n: "TaskTime_" + n (the start, a date stamp as text),
// "TaskLength_" + n (seconds, float), "TaskTimeLeft_" + n (seconds left as
// last computed, float; above 0 while the row waits).

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class CountDownTask : public rr::ComponentOf<CountDownTask> {
public:
    // The length of a wait until the board sets the row's own.
    static constexpr float kDefaultWait = 90.0f;

    float timeValue = kDefaultWait;
    int taskNum = 0;
    rr::Ref<rr::Text> timerText;
    rr::Ref<rr::GameObject> wait; // the waiting panel, holding the label

    void Update() override { ShowTask(); }

    // Starts a wait of timeValue now.
    void SaveTask();
    // The per-frame step: once the wait is over, an empty row gets its next
    // task; until then the seconds left are saved and shown. A clock set
    // back before the start restarts the wait from now.
    void ShowTask();
    // "hh:mm:ss" of t seconds (at least 0) in timerText.
    void DisplayTime(float t);

    // The seconds left of row n's wait as last saved; above 0 while waiting.
    static float TimeLeft(int n);
    // Ends row n's wait at once (the get-now ad).
    static void EndWait(int n);
};
