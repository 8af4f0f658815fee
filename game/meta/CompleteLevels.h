#pragma once

#include "game/meta/Task1.h"

// The task panel's won-level task: a requirement of 2 to 5, paying 75 coins for each.
class CompleteLevels : public rr::ComponentOf<CompleteLevels, Task1> {
public:
    Rule GetRule() const override { return {TaskType::LEVEL, 2, 5, 75}; }
};
