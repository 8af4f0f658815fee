/*
 * Builds random lot layouts from a seed, thins each one until it can be solved, and returns the
 * one with the best score. GenerateLevel runs the attempts and scores them; Candidate fills one
 * lot through a shared cell grid, placing pedestrians, then obstacles, then cars. One random
 * source runs through all the attempts, so adding, dropping or reordering a draw changes the
 * layouts that a seed gives.
 */
#include "tools/levels/LevelGenerator.h"

#include "game/content/ContentError.h"
#include "game/content/LevelSolver.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform.
class GeneratorRandom {
public:
    explicit GeneratorRandom(std::uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 0x52524F44ull) {}
    // The state advances by a fixed odd step and so visits all 64-bit values before it repeats;
    // the shifts and multiplications scramble a copy.
    std::uint64_t Next() {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, count)
    int Below(int count) {
        // A count of zero or less gives 0 without using up a draw.
        return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
    }

private:
    std::uint64_t mState;
};

struct Cells {
    int columns = 0;
    int rows = 0;
    std::vector<char> taken; // 0 free, 1 car or obstacle, 2 pedestrian beat

    char& At(int column, int row) { return taken[row * columns + column]; }
};

// Tests all the car's cells before marking the first, so a refused car leaves the grid as it was.
// There is no bounds check: the caller must choose a lane and position that keep the car inside.
bool PlaceCar(Cells& cells, const LevelCar& car) {
    const bool alongX = HeadingAlongX(car.heading);
    const int length = CarCells(car.length);
    for (int k = 0; k < length; ++k) {
        const int column = alongX ? car.position + k : car.lane;
        const int row = alongX ? car.lane : car.position + k;
        if (cells.At(column, row) != 0) {
            return false;
        }
    }
    for (int k = 0; k < length; ++k) {
        cells.At(alongX ? car.position + k : car.lane, alongX ? car.lane : car.position + k) = 1;
    }
    return true;
}

CarLength RandomLength(GeneratorRandom& random, int shortestLane) {
    // Small lots favour short cars; a lane of 3 cannot hold a long car.
    const int roll = random.Below(10);
    // Rolls 0 to 4 give short, 5 to 7 medium and 8 or 9 long. Where the shortest lane is under 4
    // cells, 8 and 9 fall through to medium.
    if (shortestLane >= 4 && roll >= 8) {
        return CarLength::Long;
    }
    if (roll >= 5) {
        return CarLength::Medium;
    }
    return CarLength::Short;
}

// Makes up to 40 random tries at a free straight stretch of at least two cells. Its cells are
// marked 2, which keeps later pedestrians, obstacles and cars off the beat.
bool AddPedestrian(GeneratorRandom& random, Cells& cells, LevelFile& level) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const bool alongX = random.Below(2) == 0;
        const int lanes = alongX ? level.rows : level.columns;
        const int laneLength = alongX ? level.columns : level.rows;
        const int lane = random.Below(lanes);
        // In a lane of 5 cells the span is 2 to 5. In a lane of 1 the span is 2, is cut to 1
        // below, and the try is then refused.
        const int span = 2 + random.Below(std::max(1, laneLength - 1));
        const int length = std::min(span, laneLength);
        const int start = random.Below(laneLength - length + 1);
        bool free = true;
        for (int k = 0; k < length && free; ++k) {
            free = cells.At(alongX ? start + k : lane, alongX ? lane : start + k) == 0;
        }
        if (!free || length < 2) {
            continue;
        }
        for (int k = 0; k < length; ++k) {
            cells.At(alongX ? start + k : lane, alongX ? lane : start + k) = 2;
        }
        LevelPedestrian man;
        const bool fromEnd = random.Below(2) == 0;
        const int first = fromEnd ? start + length - 1 : start;
        man.column = alongX ? first : lane;
        man.row = alongX ? lane : first;
        // The walk counts steps, not cells: a beat of 4 cells begun at its far end has legs of -3
        // and +3, which bring the pedestrian back to its start.
        const float walk = static_cast<float>(length - 1) * (fromEnd ? -1.0f : 1.0f);
        man.legs = {{alongX, walk}, {alongX, -walk}};
        level.pedestrians.push_back(man);
        return true;
    }
    return false;
}

LevelFile Candidate(GeneratorRandom& random, const GenerateSettings& settings, const LotSize& lot) {
    LevelFile level;
    level.size = std::string(lot.name);
    level.columns = lot.columns;
    level.rows = lot.rows;
    level.scale = settings.scale > 0.0f ? settings.scale : DefaultScale(level.size);
    Cells cells{lot.columns, lot.rows, std::vector<char>(lot.columns * lot.rows, 0)};
    // Pedestrians come first because they need a whole run of free cells, which is harder to find
    // once the lot fills up.
    for (int i = 0; i < settings.pedestrians; ++i) {
        if (!AddPedestrian(random, cells, level)) {
            throw ContentError("generate", "pedestrians",
                               "no free lane left for pedestrian " + std::to_string(i) + " in " + level.size);
        }
    }
    // The cap on attempts ends the loop on a crowded lot, which may then hold fewer obstacles than
    // asked for.
    for (int placed = 0, attempt = 0; placed < settings.obstacles && attempt < 200; ++attempt) {
        const int column = random.Below(lot.columns);
        const int row = random.Below(lot.rows);
        if (cells.At(column, row) == 0) {
            cells.At(column, row) = 1;
            static constexpr const char* kKinds[] = {"cone", "barrel", "block"};
            level.obstacles.push_back({column, row, kKinds[random.Below(3)]});
            ++placed;
        }
    }
    const int shortestLane = std::min(lot.columns, lot.rows);
    // A 4x4 lot gives 0.7 * 16 / 2.6 = 4.3, cut to 4 cars.
    const int target = settings.cars > 0
                           ? settings.cars
                           : std::max(1, static_cast<int>(0.7f * lot.columns * lot.rows / 2.6f));
    // A target of 4 allows 560 attempts. Cars that do not fit use up attempts too, so the target
    // is an upper limit.
    for (int attempt = 0; static_cast<int>(level.cars.size()) < target && attempt < 400 + 40 * target;
         ++attempt) {
        LevelCar car;
        car.length = RandomLength(random, shortestLane);
        car.heading = 90 * random.Below(4);
        const bool alongX = HeadingAlongX(car.heading);
        const int lanes = alongX ? lot.rows : lot.columns;
        const int laneLength = alongX ? lot.columns : lot.rows;
        const int length = CarCells(car.length);
        if (length > laneLength) {
            continue;
        }
        car.lane = random.Below(lanes);
        car.position = random.Below(laneLength - length + 1);
        if (PlaceCar(cells, car)) {
            level.cars.push_back(car);
        }
    }
    // Take out stuck cars until the layout solves: the rest stays packed.
    for (SolveResult solved = SolveLevel(level); !solved.solved && !level.cars.empty();
         solved = SolveLevel(level)) {
        // The stuck indices refer to the present car list, so the level is solved again after each
        // removal before another victim is drawn. Each pass takes out one car, so the loop ends.
        const int victim = solved.stuckCars[random.Below(static_cast<int>(solved.stuckCars.size()))];
        level.cars.erase(level.cars.begin() + victim);
    }
    return level;
}

} // namespace

float DefaultScale(const std::string& size) {
    if (size == "9x9") {
        return 0.8f;
    }
    if (size == "15x25") {
        return 0.55f;
    }
    return 1.0f;
}

LevelFile GenerateLevel(const GenerateSettings& settings) {
    const LotSize* lot = FindLotSize(settings.size);
    if (lot == nullptr) {
        throw ContentError("generate", "size", "\"" + settings.size + "\" is not a lot size");
    }
    GeneratorRandom random(settings.seed);
    LevelFile best;
    float bestScore = std::numeric_limits<float>::lowest();
    for (int attempt = 0; attempt < std::max(1, settings.attempts); ++attempt) {
        LevelFile candidate = Candidate(random, settings, *lot);
        if (candidate.cars.empty()) {
            continue;
        }
        const SolveResult solved = SolveLevel(candidate);
        // With a target the score is minus the distance from it: for a target of 20, a difficulty
        // of 17 scores -3 and beats 25, which scores -5. Without one the hardest layout wins.
        const float score = settings.targetDifficulty > 0.0f
                                ? -std::abs(solved.difficulty - settings.targetDifficulty)
                                : solved.difficulty;
        // A tie keeps the earlier candidate.
        if (score > bestScore) {
            bestScore = score;
            best = std::move(candidate);
        }
    }
    // Candidates without cars were skipped above, so an empty list here means that no attempt was
    // kept.
    if (best.cars.empty()) {
        throw ContentError("generate", "cars", "no solvable layout found for " + settings.size);
    }
    best.source = "generated";
    CheckLevelConsistency(best);
    return best;
}
