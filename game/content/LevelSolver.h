#pragma once

#include "game/content/LevelFile.h"
#include "game/traffic/LotSolver.h"

#include <string>

// A level file's puzzle, solved as the lot model does (game/traffic/LotSolver.h),
// with the level's difficulty figure:
//   0.5 × cars + 3 × (rounds − 1) + 0.5 × (ways out blocked at the start)
//   + 2 × pedestrians + 0.5 × obstacles.

// The lot, cars, obstacles and pedestrian beats of a level that passed the
// parser's checks.
LotPuzzle PuzzleOf(const LevelFile& level);

// Solves a level that passed the parser's checks.
SolveResult SolveLevel(const LevelFile& level);

// "3:fwd 0:back …", the moves as the tool prints them.
std::string FormatMoves(const SolveResult& result);
