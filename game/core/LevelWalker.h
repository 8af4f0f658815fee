#pragma once

// The door from the level scripts to the pedestrians: what LevelControl needs
// of one, declared here so that the level flow never includes the traffic
// room. The pedestrian component (ManMove) implements it.

#include "engine/timing/Behaviour.h"

class LevelWalker : public rr::Behaviour {
public:
    // Starts the walk loop as a routine on the pedestrian itself, so it stops
    // with the pedestrian's object.
    virtual void MoveRoutine() = 0;
    // Freezes it for good (a car hit one).
    virtual void SetEnd() = 0;
};
