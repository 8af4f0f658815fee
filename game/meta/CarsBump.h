#pragma once

#include "game/meta/Task1.h"

// The task panel's car-bump task: a requirement of 20 to 30, paying 4 coins for each.
class CarsBump : public rr::ComponentOf<CarsBump, Task1> {
public:
    Rule GetRule() const override { return {TaskType::CARS_BUMP, 20, 30, 4}; }
};
