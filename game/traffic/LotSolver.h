#pragma once

#include "game/traffic/LotPuzzle.h"

#include <vector>

// Design note: the abstract model the levels tool, the tests and the hint solve.
//
// A dragged car drives along its own axis until it leaves the lot or runs
// into a car or an obstacle. Leaving only ever frees cells, so a car that can
// leave now can still leave later: the layout is solvable exactly when
// repeatedly taking out every car with a clear way out (forward or backward)
// empties the lot. The solver does that in rounds; the order it gives is a
// sequence of drags that each take one car out, and never a bump. Pedestrians
// do not block a way out in this model (a player times the drag). A car with
// both ways clear leaves forward unless the way back crosses fewer cells of
// pedestrian beats: a beat that runs along the way leaves no gap to time a
// drag in.

struct SolveMove {
    int car = 0;       // index into the puzzle's cars (= the car's child name for a level)
    int direction = 1; // +1 forward (the way the nose points), -1 backward
    int side = 0;      // road piece the car joins (0 left, 1 top, 2 right, 3 bottom)
    int round = 0;     // 0 for cars free at the start, 1 for those freed by round 0, …
};

struct SolveResult {
    bool solved = false;
    std::vector<SolveMove> moves; // in playing order
    int rounds = 0;
    int blockedWays = 0;        // ways out (car × direction) blocked at the start
    std::vector<int> stuckCars; // cars that can never leave, when not solved
    float difficulty = 0.0f;    // filled by SolveLevel; the lot alone has none
};

// Solves a puzzle whose cars and obstacles lie inside the lot and do not overlap.
SolveResult SolveLot(const LotPuzzle& puzzle);
