/*
 * Turns a level into the grid puzzle the lot solver takes, scores the result and prints its moves.
 * SolveLevel gets the puzzle from PuzzleOf, which adds the cells the pedestrians cross, then sets
 * the difficulty from the solver's figures and the level's own counts. No state is kept here
 * between calls.
 */
#include "game/content/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Cells some pedestrian walks through on its beat (its start included).
std::vector<bool> BeatCells(const LevelFile& level) {
    std::vector<bool> beat(static_cast<std::size_t>(level.columns * level.rows), false);
    const auto mark = [&](int column, int row) {
        // Cells off the grid are dropped while the walk keeps counting, so a beat that leaves the
        // lot marks the cells it comes back to.
        if (column >= 0 && row >= 0 && column < level.columns && row < level.rows) {
            beat[static_cast<std::size_t>(row * level.columns + column)] = true;
        }
    };
    for (const LevelPedestrian& man : level.pedestrians) {
        int column = man.column;
        int row = man.row;
        mark(column, row);
        for (const LevelLeg& leg : man.legs) {
            // Legs move by whole cells, rounded: -2.6 is three steps back, 0.4 is none.
            const int cells = static_cast<int>(std::lround(std::fabs(leg.distance)));
            const int step = leg.distance < 0.0f ? -1 : 1;
            for (int k = 0; k < cells; ++k) {
                (leg.alongX ? column : row) += step;
                mark(column, row);
            }
        }
    }
    return beat;
}

} // namespace

LotPuzzle PuzzleOf(const LevelFile& level) {
    LotPuzzle puzzle{level.columns, level.rows, {}, {}, BeatCells(level)};
    for (const LevelCar& car : level.cars) {
        puzzle.cars.push_back({car.heading, car.lane, car.position, CarCells(car.length),
                               car.controller == CarControllerKind::Main});
    }
    for (const LevelObstacle& obstacle : level.obstacles) {
        puzzle.obstacles.push_back({obstacle.column, obstacle.row});
    }
    return puzzle;
}

SolveResult SolveLevel(const LevelFile& level) {
    SolveResult result = SolveLot(PuzzleOf(level));
    // Six cars, three rounds, two blocked ways, one pedestrian and one obstacle give 3 + 6 + 1 + 2
    // + 0.5 = 12.5. The max keeps zero rounds from taking 3 off.
    result.difficulty = 0.5f * static_cast<float>(level.cars.size()) +
                        3.0f * static_cast<float>(std::max(0, result.rounds - 1)) +
                        0.5f * static_cast<float>(result.blockedWays) +
                        2.0f * static_cast<float>(level.pedestrians.size()) +
                        0.5f * static_cast<float>(level.obstacles.size());
    return result;
}

// No moves give an empty string.
std::string FormatMoves(const SolveResult& result) {
    std::ostringstream out;
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        const SolveMove& move = result.moves[i];
        out << (i == 0 ? "" : " ") << move.car << (move.direction > 0 ? ":fwd" : ":back");
    }
    return out.str();
}
