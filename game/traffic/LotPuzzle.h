#pragma once

#include <vector>

// A parking lot reduced to what decides its order of drags: which cells the
// cars and obstacles hold and where pedestrians walk. The levels tool builds
// one from a level file, the hint from the lot as it stands mid-level.
struct LotPuzzle {
    struct Car {
        // Yaw of the nose: 0 (+z), 90 (+x), 180 (-z) or 270 (-x).
        int heading = 0;
        // The column (heading 0/180) or row (90/270) the car lies in.
        int lane = 0;
        // The lowest cell index along the lane it covers, and how many: a car
        // stopped between cells after a bump covers one more than its length.
        int position = 0;
        int cells = 2;
        // Only the main controller's cars are turned onto the ring, and only
        // a car at rest takes a drag.
        bool leaves = true;
    };
    struct Cell {
        int column = 0;
        int row = 0;
    };

    int columns = 0;
    int rows = 0;
    std::vector<Car> cars;
    std::vector<Cell> obstacles;
    // Cells some pedestrian walks through, row-major; empty when none walks.
    std::vector<bool> beat;
};
