#pragma once

#include "game/meta/Task1.h"

// The task panel's freed-car task: a requirement of 20 to 30, paying 10 coins for each.
class FreeCars : public rr::ComponentOf<FreeCars, Task1> {
public:
    Rule GetRule() const override { return {TaskType::FREE_CARS, 20, 30, 10}; }
};
