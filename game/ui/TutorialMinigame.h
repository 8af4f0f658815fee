#pragma once

// The mode button's hand, from level 5 on until the mode dialog has opened
// once: it taps the button over and over and holds play while it shows, so
// the player's way on is that button.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

class TutorialMinigame : public rr::ComponentOf<TutorialMinigame, rr::Behaviour> {
public:
    rr::Ref<rr::GameObject> hand;
    rr::Ref<rr::GameObject> handClick;

    // Stops the running tap, if any, and starts a new one.
    void StartTutor();
    // Stops the tap and hides the hand and this object; play stays paused.
    void StopTutor();

private:
    rr::Routine Tap();

    rr::RoutineHandle mStartTutorIE;
};
