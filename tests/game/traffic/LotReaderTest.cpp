// The hint reads the lot back from the scene, so what it solves must be the
// very puzzle of the level file while nothing has moved, and must follow the
// cars as they move.
#include "game/traffic/LotReader.h"

#include "engine/scene/Scene.h"
#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelSolver.h"
#include "game/core/GameManager.h"
#include "game/traffic/CarControler.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

auto Fields(const LotPuzzle::Car& car) {
    return std::make_tuple(car.heading, car.lane, car.position, car.cells, car.leaves);
}

// The cells a pedestrian walks, by row-major index.
std::vector<std::size_t> Walked(const std::vector<bool>& beat) {
    std::vector<std::size_t> cells;
    for (std::size_t i = 0; i < beat.size(); ++i) {
        if (beat[i]) {
            cells.push_back(i);
        }
    }
    return cells;
}

class LotReaderTest : public ::testing::Test {
protected:
    rr::GameObject& Build(const LevelFile& level) {
        return scene.Instantiate(LevelBuilder::Build(level, false));
    }

    static void ExpectSame(const LotPuzzle& read, const LotPuzzle& file, const std::string& name) {
        ASSERT_EQ(read.columns, file.columns) << name;
        ASSERT_EQ(read.rows, file.rows) << name;
        ASSERT_EQ(read.cars.size(), file.cars.size()) << name;
        for (std::size_t i = 0; i < file.cars.size(); ++i) {
            EXPECT_EQ(Fields(read.cars[i]), Fields(file.cars[i])) << name << " car " << i;
        }
        ASSERT_EQ(read.obstacles.size(), file.obstacles.size()) << name;
        for (std::size_t i = 0; i < file.obstacles.size(); ++i) {
            EXPECT_EQ(std::tie(read.obstacles[i].column, read.obstacles[i].row),
                      std::tie(file.obstacles[i].column, file.obstacles[i].row))
                << name << " obstacle " << i;
        }
        EXPECT_EQ(Walked(read.beat), Walked(file.beat)) << name;
    }

    rr::Scene scene;
};

TEST_F(LotReaderTest, EveryShippedLayoutReadsBackAsItsFilesPuzzle) {
    const std::filesystem::path assets = AssetPaths::Root();
    for (const auto& [folder, stem, count] :
         {std::tuple{"levels", "level", GameManager::MAX_LEVEL},
          std::tuple{"challenges", "challenge", CatalogueLoader::kChallengeCount}}) {
        for (const LevelFile& level : CatalogueLoader::LoadLevels(assets / folder, stem, count)) {
            ExpectSame(LotReader::Read(Build(level)).puzzle, PuzzleOf(level), level.source);
        }
    }
}

// 3x5: car 0 short, heading 0 in column 1 at rows 1-2, a cone behind it;
// car 1 medium across row 4, in car 0's way until it leaves.
LevelFile Blocked() {
    LevelFile level;
    level.source = "blocked";
    level.size = "3x5";
    level.columns = 3;
    level.rows = 5;
    level.cars = {{CarLength::Short, 0, 1, 1}, {CarLength::Medium, 90, 4, 0}};
    level.obstacles = {{1, 0}};
    CheckLevelConsistency(level);
    return level;
}

TEST_F(LotReaderTest, ACarStoppedBetweenCellsHoldsBothAndCarsThatLeftAreNoLongerInTheLot) {
    struct Case {
        const char* what;
        float shift; // cells car 0 has moved up its lane
        bool carOneOut;
        int position;
        int cells;
        std::size_t parked;
    };
    for (const Case& c :
         {Case{"at rest", 0.0f, false, 1, 2, 2}, Case{"half a cell up", 0.5f, false, 1, 3, 2},
          Case{"a whole cell up", 1.0f, false, 2, 2, 2}, Case{"car 1 gone", 0.0f, true, 1, 2, 1}}) {
        rr::GameObject& root = Build(Blocked());
        rr::Transform& car = *root.GetTransform().Find("Cars/0");
        car.SetLocalPosition(car.LocalPosition() + glm::vec3(0.0f, 0.0f, c.shift));
        root.GetTransform().Find("Cars/1")->GetGameObject().GetComponent<CarControler>()->isOut = c.carOneOut;
        const LotReader::View view = LotReader::Read(root);
        ASSERT_EQ(view.cars.size(), c.parked) << c.what;
        EXPECT_EQ(view.puzzle.cars[0].position, c.position) << c.what;
        EXPECT_EQ(view.puzzle.cars[0].cells, c.cells) << c.what;
        EXPECT_EQ(view.cars[0]->Name(), "0") << c.what;
        const SolveResult solved = SolveLot(view.puzzle);
        ASSERT_TRUE(solved.solved) << c.what;
        // With car 1 gone car 0 drives out forward at once; else car 1 goes first.
        EXPECT_EQ(view.cars[static_cast<std::size_t>(solved.moves.front().car)]->Name(),
                  c.carOneOut ? "0" : "1")
            << c.what;
    }
}

} // namespace
