#pragma once

#include "engine/timing/Behaviour.h"

// An obstacle of the lot (tag "Obstacle"): rocks when a car hits it and ends
// at the attitude it had before.
class ObstacleVibrate : public rr::BehaviourOf<ObstacleVibrate> {
public:
    // A rock is running; a hit meanwhile is dropped.
    bool isVibarte = false;

    void Awake() override { isVibarte = false; }
    // Starts the rock sequence on the obstacle.
    void AnimObs();

private:
    rr::Routine Rock();
};
