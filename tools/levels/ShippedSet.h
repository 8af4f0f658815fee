#pragma once

#include "tools/levels/LevelGenerator.h"

// The generator settings behind the shipped levels and challenges, so the
// set can be rebuilt (`ringroad-levels generate-set`). Levels 0 to 4 are
// written by hand and are not in the plan.
inline constexpr int kFirstGeneratedLevel = 5;

GenerateSettings PlanForLevel(int index);
GenerateSettings PlanForChallenge(int index);
