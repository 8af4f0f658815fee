#pragma once

#include "tools/bot/CarView.h"
#include "tools/bot/Layout.h"

// A car on its way out: the strip of the lot it sweeps from where it is now
// to half a cell past the lot edge.
struct Sweep {
    Vec2 from; // the car's rear
    Vec2 direction;
    double length = 0.0;
    double halfWidth = 0.0;

    static Sweep Of(const Layout& lot, const CarView& car, int direction);

    // Separating-axis test of two strips; touching edges do not overlap.
    bool Overlaps(const Sweep& other) const;
};
