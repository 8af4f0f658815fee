/*
 * Works out which cars can leave a lot, in what order and how hard the layout is. SolveLevel
 * paints cars and obstacles onto a grid, then repeatedly asks WayOut which cars have a clear line
 * to the edge, records their moves and frees their cells. Pedestrian beats are kept apart from the
 * grid: they influence the choice between forward and back and the difficulty, but block nothing.
 * The result holds the moves found even when some cars stay stuck.
 */
#include "tools/levels/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Both markers are negative because cells otherwise hold car indices, which start at 0.
constexpr int kFree = -1;
constexpr int kObstacle = -2;

struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<int> cells;

    // Row by row storage without a bounds check: callers test Inside first or rely on a level
    // whose pieces lie within the lot.
    int& At(int column, int row) { return cells[row * columns + column]; }
    int At(int column, int row) const { return cells[row * columns + column]; }
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }
};

// Unit step of a heading in (column, row).
void HeadingStep(int heading, int& outColumn, int& outRow) {
    // Expects 0, 90, 180 or 270. Heading 0 points to higher rows and 90 to higher columns.
    outColumn = heading == 90 ? 1 : heading == 270 ? -1 : 0;
    outRow = heading == 0 ? 1 : heading == 180 ? -1 : 0;
}

// Takes a step with one non-zero part; the case left for the last return is (0, -1).
int SideOf(int stepColumn, int stepRow) {
    if (stepColumn < 0) {
        return 0;
    }
    if (stepRow > 0) {
        return 1;
    }
    if (stepColumn > 0) {
        return 2;
    }
    return 3;
}

// The position is the car's lowest cell along its axis whatever its heading, so k counts towards
// higher columns or rows, not from tail to nose.
void CarCell(const LevelCar& car, int k, int& outColumn, int& outRow) {
    const bool alongX = HeadingAlongX(car.heading);
    outColumn = alongX ? car.position + k : car.lane;
    outRow = alongX ? car.lane : car.position + k;
}

// True when the car has a clear way out of the lot in that direction.
bool WayOut(const Grid& grid, const LevelCar& car, int direction) {
    int stepColumn = 0;
    int stepRow = 0;
    HeadingStep(car.heading, stepColumn, stepRow);
    stepColumn *= direction;
    stepRow *= direction;
    // The leading cell in the direction of travel.
    const int length = CarCells(car.length);
    // One part of the step is zero, so the sum gives its sign. A car of 3 cells at position 2 with
    // heading 90 leads with column 4 going forward and column 2 going back; the scan starts one
    // cell beyond, so the car does not block itself.
    const bool positive = stepColumn + stepRow > 0;
    int column = 0;
    int row = 0;
    CarCell(car, positive ? length - 1 : 0, column, row);
    for (column += stepColumn, row += stepRow; grid.Inside(column, row);
         column += stepColumn, row += stepRow) {
        if (grid.At(column, row) != kFree) {
            return false;
        }
    }
    return true;
}

// Cells some pedestrian walks through on its beat (its start included).
std::vector<bool> BeatCells(const LevelFile& level) {
    std::vector<bool> beat(static_cast<std::size_t>(level.columns * level.rows), false);
    const auto mark = [&](int column, int row) {
        if (column >= 0 && row >= 0 && column < level.columns && row < level.rows) {
            beat[static_cast<std::size_t>(row * level.columns + column)] = true;
        }
    };
    for (const LevelPedestrian& man : level.pedestrians) {
        int column = man.column;
        int row = man.row;
        mark(column, row);
        // Each leg goes on from where the last one ended. Cells outside the lot are not marked,
        // but the position still moves through them, so a later leg can come back in.
        for (const LevelLeg& leg : man.legs) {
            // Distances are rounded to whole cells: a leg of -3 marks three cells towards lower
            // columns or rows.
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

// Beat cells on the car's way out in that direction: a beat across the way
// leaves gaps to time the drag in, one along it leaves none.
int BeatCellsOnWay(const Grid& grid, const std::vector<bool>& beat, const LevelCar& car, int direction) {
    int stepColumn = 0;
    int stepRow = 0;
    HeadingStep(car.heading, stepColumn, stepRow);
    stepColumn *= direction;
    stepRow *= direction;
    const bool positive = stepColumn + stepRow > 0;
    int column = 0;
    int row = 0;
    CarCell(car, positive ? CarCells(car.length) - 1 : 0, column, row);
    int count = 0;
    // The scan runs to the edge without looking at cars, so the count describes a usable way only
    // where WayOut has found it clear, as the caller checks first.
    for (column += stepColumn, row += stepRow; grid.Inside(column, row);
         column += stepColumn, row += stepRow) {
        count += beat[static_cast<std::size_t>(row * grid.columns + column)] ? 1 : 0;
    }
    return count;
}

int JoinedSide(const LevelCar& car, int direction) {
    int stepColumn = 0;
    int stepRow = 0;
    HeadingStep(car.heading, stepColumn, stepRow);
    return SideOf(stepColumn * direction, stepRow * direction);
}

} // namespace

SolveResult SolveLevel(const LevelFile& level) {
    SolveResult result;
    Grid grid{level.columns, level.rows, std::vector<int>(level.columns * level.rows, kFree)};
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const LevelCar& car = level.cars[i];
        for (int k = 0; k < CarCells(car.length); ++k) {
            int column = 0;
            int row = 0;
            CarCell(car, k, column, row);
            grid.At(column, row) = static_cast<int>(i);
        }
    }
    for (const LevelObstacle& obstacle : level.obstacles) {
        grid.At(obstacle.column, obstacle.row) = kObstacle;
    }
    // Counted on the full grid before any car leaves, two ways per car, whatever its controller.
    for (const LevelCar& car : level.cars) {
        result.blockedWays += (WayOut(grid, car, 1) ? 0 : 1) + (WayOut(grid, car, -1) ? 0 : 1);
    }

    const std::vector<bool> beat = BeatCells(level);
    std::vector<bool> out(level.cars.size(), false);
    std::size_t remaining = level.cars.size();
    // Each pass decides all its moves on the same grid and frees the cells afterwards. Freeing
    // them during the scan would let a car leave in the round that unblocked it, and round numbers
    // and difficulty would then depend on the order of the cars.
    while (remaining > 0) {
        std::vector<SolveMove> round;
        for (std::size_t i = 0; i < level.cars.size(); ++i) {
            const LevelCar& car = level.cars[i];
            // The second controller is never turned onto the road, so such a
            // car cannot leave in the game either.
            if (out[i] || car.controller != CarControllerKind::Main) {
                continue;
            }
            // Forward unless only the way back is clear, or both are and the
            // way back crosses fewer beat cells.
            const bool forward = WayOut(grid, car, 1);
            const bool backward = WayOut(grid, car, -1);
            if (!forward && !backward) {
                continue;
            }
            int direction = forward ? 1 : -1;
            // With 3 beat cells ahead and 1 behind the car goes back; a tie stays forward.
            if (forward && backward &&
                BeatCellsOnWay(grid, beat, car, -1) < BeatCellsOnWay(grid, beat, car, 1)) {
                direction = -1;
            }
            round.push_back({static_cast<int>(i), direction, JoinedSide(car, direction), result.rounds});
        }
        // No car can move and the grid will not change any more, so the cars left are stuck for
        // good. The empty pass is not counted as a round.
        if (round.empty()) {
            break;
        }
        for (const SolveMove& move : round) {
            const LevelCar& car = level.cars[move.car];
            for (int k = 0; k < CarCells(car.length); ++k) {
                int column = 0;
                int row = 0;
                CarCell(car, k, column, row);
                // Clearing the car's cells can open ways for the next round but cannot close one,
                // so no move ever has to be taken back.
                grid.At(column, row) = kFree;
            }
            out[move.car] = true;
            --remaining;
            result.moves.push_back(move);
        }
        ++result.rounds;
    }
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        if (!out[i]) {
            result.stuckCars.push_back(static_cast<int>(i));
        }
    }
    result.solved = result.stuckCars.empty();
    // 6 cars, 3 rounds, 4 blocked ways, 1 pedestrian and 2 obstacles give 3 + 6 + 2 + 2 + 1 = 14.
    // The max keeps a level without cars, which has 0 rounds, from scoring -3 for them.
    result.difficulty = 0.5f * static_cast<float>(level.cars.size()) +
                        3.0f * static_cast<float>(std::max(0, result.rounds - 1)) +
                        0.5f * static_cast<float>(result.blockedWays) +
                        2.0f * static_cast<float>(level.pedestrians.size()) +
                        0.5f * static_cast<float>(level.obstacles.size());
    return result;
}

// An unsolved result gives the moves found before the solver got stuck; one without moves gives an
// empty string.
std::string FormatMoves(const SolveResult& result) {
    std::ostringstream out;
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        const SolveMove& move = result.moves[i];
        out << (i == 0 ? "" : " ") << move.car << (move.direction > 0 ? ":fwd" : ":back");
    }
    return out.str();
}
