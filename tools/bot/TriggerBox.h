#pragma once

#include "tools/bot/Vec2.h"

// Where a car's trigger reaches a pedestrian's centre: the car's box grown by
// the pedestrian's half-size and the clearance.
struct TriggerBox {
    Vec2 center;
    Vec2 along;
    Vec2 across;
    double halfLength = 0.0;
    double halfWidth = 0.0;

    // Whether a point of segment ab within `reach` of q lies inside.
    bool Touches(Vec2 a, Vec2 b, Vec2 q, double reach) const;
};
