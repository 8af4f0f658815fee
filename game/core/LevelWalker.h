#pragma once

// The door from the level scripts to the pedestrians: what LevelControl needs
// of one, declared here so that the level flow never includes the traffic
// room; a skin change in the shop re-dresses the pedestrians through it too.
// The pedestrian component (ManMove) implements it.

#include "engine/timing/Behaviour.h"

class LevelWalker : public rr::Behaviour {
public:
    // Starts the walk loop as a routine on the pedestrian itself, so it stops
    // with the pedestrian's object.
    virtual void MoveRoutine() = 0;
    // Freezes it for good (a car hit one).
    virtual void SetEnd() = 0;
    // Re-dresses it with the man skin in use, in place.
    virtual void Init() = 0;
};
