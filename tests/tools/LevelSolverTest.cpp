/*
 * Checks the solver on small hand-built lots and the generator on seeded ones. The solver works in
 * rounds: cars that can drive out forward or backward leave, which may open the way for others in
 * a later round, and cars that never get free are reported as stuck. The generator's layouts are
 * passed back through the solver and the consistency check, so the two halves support each other.
 */
#include "game/content/LevelSolver.h"

#include "game/content/ContentError.h"
#include "tools/levels/LevelGenerator.h"

#include <gtest/gtest.h>

namespace {

// Fills in a level the way a loaded file would have it, with columns and rows taken from the size
// name. The name must be a known lot size, since the lookup result is used directly. The
// consistency check comes last because it needs the finished level.
LevelFile Lot(const std::string& size, std::vector<LevelCar> cars,
              std::vector<LevelObstacle> obstacles = {}) {
    LevelFile level;
    level.source = "fixture";
    level.size = size;
    const LotSize* lot = FindLotSize(size);
    level.columns = lot->columns;
    level.rows = lot->rows;
    level.cars = std::move(cars);
    level.obstacles = std::move(obstacles);
    CheckLevelConsistency(level);
    return level;
}

// For headings 0 and 180 the lane is a column and the position a row; for 90 and 270 it is the
// other way round.
LevelCar Car(CarLength length, int heading, int lane, int position) {
    return {length, heading, lane, position};
}

TEST(LevelSolver, AFreeCarLeavesForwardAndJoinsTheSideItFaces) {
    struct Case {
        int heading;
        int side;
    };
    // A short car in the middle of a 4x4, nothing around it.
    for (const Case& c : {Case{0, 1}, Case{90, 2}, Case{180, 3}, Case{270, 0}}) {
        // The sides follow (heading / 90 + 1) % 4: heading 0 gives 1, and 270 gives 4 % 4 = 0.
        const SolveResult result = SolveLevel(Lot("4x4", {Car(CarLength::Short, c.heading, 1, 1)}));
        ASSERT_TRUE(result.solved);
        ASSERT_EQ(result.moves.size(), 1u);
        EXPECT_EQ(result.moves[0].direction, 1);
        EXPECT_EQ(result.moves[0].side, c.side) << c.heading;
        EXPECT_EQ(result.blockedWays, 0);
    }
}

TEST(LevelSolver, ACarBlockedAheadBacksOutAndOneBlockedBothWaysWaitsItsRound) {
    // Car 0 in column 1, rows 1-2 of a 3x5; car 1 lies across row 4 over
    // column 1 (ahead of it), car 2 across row 0 (behind it).
    const LevelFile level = Lot("3x5", {Car(CarLength::Short, 0, 1, 1), Car(CarLength::Short, 90, 4, 0),
                                        Car(CarLength::Short, 270, 0, 1)});
    const SolveResult result = SolveLevel(level);
    ASSERT_TRUE(result.solved);
    // Cars 1 and 2 leave in round 0, which clears both ends of column 1, and car 0 follows in
    // round 1. Rounds count from zero, so the total is 2.
    EXPECT_EQ(result.rounds, 2);
    ASSERT_EQ(result.moves.size(), 3u);
    EXPECT_EQ(result.moves.back().car, 0);
    EXPECT_EQ(result.moves.back().round, 1);
    EXPECT_EQ(result.blockedWays, 2); // car 0 both ways; the others touch the lot edge
}

TEST(LevelSolver, ACarBoxedInByObstaclesIsReportedStuck) {
    // Row 2 is full: the cone in column 0, car 0 in columns 1 and 2, the block in column 3. Car 1
    // stands in column 0, rows 0 and 1, so the same cone stops it ahead, but it can still back
    // out.
    const LevelFile level = Lot("4x4", {Car(CarLength::Short, 90, 2, 1), Car(CarLength::Short, 0, 0, 0)},
                                {{0, 2, "cone"}, {3, 2, "block"}});
    const SolveResult result = SolveLevel(level);
    EXPECT_FALSE(result.solved);
    EXPECT_EQ(result.stuckCars, std::vector<int>{0});
    EXPECT_EQ(result.moves.size(), 1u);
    EXPECT_EQ(FormatMoves(result), "1:back"); // its nose faces the cone
}

TEST(LevelSolver, SecondControllerCarsNeverLeave) {
    // This is the same free car that leaves at once in the first test, so the controller alone
    // makes the difference.
    LevelFile level = Lot("4x4", {Car(CarLength::Short, 0, 1, 1)});
    level.cars[0].controller = CarControllerKind::Second;
    EXPECT_FALSE(SolveLevel(level).solved);
}

TEST(LevelGenerator, IsSeededSolvableAndKeepsToItsSettings) {
    struct Case {
        const char* size;
        int obstacles;
        int pedestrians;
    };
    for (const Case& c : {Case{"4x4", 1, 0}, Case{"5x6", 2, 1}, Case{"9x9", 3, 2}, Case{"15x25", 4, 2}}) {
        SCOPED_TRACE(c.size);
        GenerateSettings settings;
        settings.seed = 77;
        settings.size = c.size;
        settings.obstacles = c.obstacles;
        settings.pedestrians = c.pedestrians;
        settings.attempts = 5;
        const LevelFile a = GenerateLevel(settings);
        const LevelFile b = GenerateLevel(settings);
        EXPECT_TRUE(SameLayout(a, b)) << "same seed, same layout";
        EXPECT_TRUE(SolveLevel(a).solved);
        EXPECT_EQ(static_cast<int>(a.obstacles.size()), c.obstacles);
        EXPECT_EQ(static_cast<int>(a.pedestrians.size()), c.pedestrians);
        EXPECT_FLOAT_EQ(a.scale, DefaultScale(c.size));
        EXPECT_NO_THROW(CheckLevelConsistency(a));
        // Only the seed changes; all other settings stay as they were for the first layout.
        settings.seed = 78;
        EXPECT_FALSE(SameLayout(a, GenerateLevel(settings))) << "another seed, another layout";
    }
}

TEST(LevelGenerator, RefusesWhatCannotBeBuilt) {
    GenerateSettings settings;
    settings.size = "3x3";
    // A 3x3 lot has three columns and three rows, so six lanes for seven pedestrians.
    settings.pedestrians = 7; // more beats than a 3x3 has lanes
    EXPECT_THROW(GenerateLevel(settings), ContentError);
    settings.size = "6x6";
    // Back to zero, so that the second refusal is due to the size and not to the pedestrians.
    settings.pedestrians = 0;
    EXPECT_THROW(GenerateLevel(settings), ContentError);
}

} // namespace
