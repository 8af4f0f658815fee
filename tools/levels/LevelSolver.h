#pragma once

#include "game/content/LevelFile.h"

#include <string>
#include <vector>

// Design note: the abstract model the levels tool and the tests solve.
//
// A dragged car drives along its own axis until it leaves the lot or runs
// into a car or an obstacle. Leaving only ever frees cells, so a car that can
// leave now can still leave later: the layout is solvable exactly when
// repeatedly taking out every car with a clear way out (forward or backward)
// empties the lot. The solver does that in rounds; the order it prints is a
// sequence of drags that each take one car out, and never a bump. Pedestrians
// do not block a way out in this model (a player times the drag), but they
// add to the difficulty. A car with both ways clear leaves forward unless the
// way back crosses fewer cells of pedestrian beats: a beat that runs along
// the way leaves no gap to time a drag in.
//
// Difficulty: 0.5 × cars + 3 × (rounds − 1) + 0.5 × (ways out blocked at the
//             start) + 2 × pedestrians + 0.5 × obstacles.

struct SolveMove {
    int car = 0;       // index into LevelFile::cars (= the car's child name)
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
    float difficulty = 0.0f;
};

// Solves a level that passed the parser's checks.
SolveResult SolveLevel(const LevelFile& level);

// "3:fwd 0:back …", the moves as the tool prints them.
std::string FormatMoves(const SolveResult& result);
