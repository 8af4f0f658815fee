#pragma once

// The door from the level flow and the traffic up to the task board's
// counters: a bumped car, a freed car, a bumped obstacle and a won level,
// declared here so that neither room includes the meta room. The task board
// (TaskManager) implements it and names itself `board` on creation; without
// one (a test scene, a tool) the events count for nothing.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

class TaskCounters : public rr::Behaviour {
public:
    inline static rr::Ref<TaskCounters> board;

    virtual void SetProgressCarBump() = 0;
    virtual void SetProgressFreeCar() = 0;
    virtual void SetProgressObstacleTask() = 0;
    virtual void SetProgressLevelTask() = 0;
    virtual void SetProgressCoinTask(int coin) = 0;
};
