#pragma once

#include "game/meta/Task1.h"

// The task panel's obstacle task: a requirement of 10 to 20, paying 5 coins for each.
class ObstaclesBump : public rr::ComponentOf<ObstaclesBump, Task1> {
public:
    Rule GetRule() const override { return {TaskType::OBS_BUMP, 10, 20, 5}; }
};
