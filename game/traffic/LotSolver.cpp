#include "game/traffic/LotSolver.h"

#include <cstddef>

namespace {

constexpr int kFree = -1;
constexpr int kObstacle = -2;

using Car = LotPuzzle::Car;

struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<int> cells;

    int& At(int column, int row) { return cells[static_cast<std::size_t>(row * columns + column)]; }
    int At(int column, int row) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }
};

bool AlongX(int heading) {
    return heading == 90 || heading == 270;
}

// Unit step of a heading in (column, row), times the direction of travel.
void Step(const Car& car, int direction, int& outColumn, int& outRow) {
    outColumn = (car.heading == 90 ? 1 : car.heading == 270 ? -1 : 0) * direction;
    outRow = (car.heading == 0 ? 1 : car.heading == 180 ? -1 : 0) * direction;
}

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

void CarCell(const Car& car, int k, int& outColumn, int& outRow) {
    outColumn = AlongX(car.heading) ? car.position + k : car.lane;
    outRow = AlongX(car.heading) ? car.lane : car.position + k;
}

// Calls visit(column, row) on every cell from the car's leading cell in that
// direction out to the lot's edge; stops early when visit answers false.
template <typename Visit>
void WalkWay(const Grid& grid, const Car& car, int direction, Visit visit) {
    int stepColumn = 0;
    int stepRow = 0;
    Step(car, direction, stepColumn, stepRow);
    int column = 0;
    int row = 0;
    CarCell(car, stepColumn + stepRow > 0 ? car.cells - 1 : 0, column, row);
    for (column += stepColumn, row += stepRow; grid.Inside(column, row);
         column += stepColumn, row += stepRow) {
        if (!visit(column, row)) {
            return;
        }
    }
}

// True when the car has a clear way out of the lot in that direction.
bool WayOut(const Grid& grid, const Car& car, int direction) {
    bool clear = true;
    WalkWay(grid, car, direction, [&](int column, int row) {
        clear = grid.At(column, row) == kFree;
        return clear;
    });
    return clear;
}

// Beat cells on the car's way out in that direction: a beat across the way
// leaves gaps to time the drag in, one along it leaves none.
int BeatCellsOnWay(const Grid& grid, const std::vector<bool>& beat, const Car& car, int direction) {
    int count = 0;
    if (beat.empty()) {
        return count;
    }
    WalkWay(grid, car, direction, [&](int column, int row) {
        count += beat[static_cast<std::size_t>(row * grid.columns + column)] ? 1 : 0;
        return true;
    });
    return count;
}

void Fill(Grid& grid, const Car& car, int value) {
    for (int k = 0; k < car.cells; ++k) {
        int column = 0;
        int row = 0;
        CarCell(car, k, column, row);
        grid.At(column, row) = value;
    }
}

// The way the car leaves when it can: forward unless only the way back is
// clear, or both are and the way back crosses fewer beat cells; 0 when boxed in.
int Direction(const Grid& grid, const std::vector<bool>& beat, const Car& car) {
    const bool forward = WayOut(grid, car, 1);
    const bool backward = WayOut(grid, car, -1);
    if (forward && backward && BeatCellsOnWay(grid, beat, car, -1) < BeatCellsOnWay(grid, beat, car, 1)) {
        return -1;
    }
    return forward ? 1 : backward ? -1 : 0;
}

} // namespace

SolveResult SolveLot(const LotPuzzle& puzzle) {
    SolveResult result;
    Grid grid{puzzle.columns, puzzle.rows,
              std::vector<int>(static_cast<std::size_t>(puzzle.columns * puzzle.rows), kFree)};
    for (std::size_t i = 0; i < puzzle.cars.size(); ++i) {
        Fill(grid, puzzle.cars[i], static_cast<int>(i));
    }
    for (const LotPuzzle::Cell& obstacle : puzzle.obstacles) {
        grid.At(obstacle.column, obstacle.row) = kObstacle;
    }
    for (const Car& car : puzzle.cars) {
        result.blockedWays += (WayOut(grid, car, 1) ? 0 : 1) + (WayOut(grid, car, -1) ? 0 : 1);
    }

    std::vector<bool> out(puzzle.cars.size(), false);
    std::size_t remaining = puzzle.cars.size();
    while (remaining > 0) {
        std::vector<SolveMove> round;
        for (std::size_t i = 0; i < puzzle.cars.size(); ++i) {
            const Car& car = puzzle.cars[i];
            // The second controller is never turned onto the road, so such a
            // car cannot leave in the game either.
            const int direction = out[i] || !car.leaves ? 0 : Direction(grid, puzzle.beat, car);
            if (direction == 0) {
                continue;
            }
            int stepColumn = 0;
            int stepRow = 0;
            Step(car, direction, stepColumn, stepRow);
            round.push_back({static_cast<int>(i), direction, SideOf(stepColumn, stepRow), result.rounds});
        }
        if (round.empty()) {
            break;
        }
        for (const SolveMove& move : round) {
            Fill(grid, puzzle.cars[static_cast<std::size_t>(move.car)], kFree);
            out[static_cast<std::size_t>(move.car)] = true;
            --remaining;
            result.moves.push_back(move);
        }
        ++result.rounds;
    }
    for (std::size_t i = 0; i < puzzle.cars.size(); ++i) {
        if (!out[i]) {
            result.stuckCars.push_back(static_cast<int>(i));
        }
    }
    result.solved = result.stuckCars.empty();
    return result;
}
