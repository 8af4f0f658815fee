/*
 * Checks the generator that fills a lot with ground tiles as its object becomes active. Generate
 * prepares an inactive object, hands it the size and the tile template, then activates it, and the
 * tests inspect the children without running a frame. The cases cover number, naming and order of
 * the tiles; the last test covers their placement under a moved and turned generator.
 */
#include "game/core/GridGenerate.h"

#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"
#include "game/core/SquareUnit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The names are the first tiles in creation order, written "Tile column row"; both column bounds
// are inclusive.
struct GridCase {
    int x;
    int z;
    std::vector<std::string> firstNames;
    std::size_t count;
    int minColumn;
    int maxColumn;
};

class GridGenerateTest : public ::testing::TestWithParam<GridCase> {
protected:
    rr::GameObject& Generate(int x, int z, glm::vec3 generatorPosition = {}, float yaw = 0.0f) {
        rr::TemplateNode tile("Tile");
        // A value the generator would not produce for these grids, so a test can tell whether it
        // overwrote the tile's own coordinates.
        tile.AddComponent<SquareUnit>().cordX = 9;
        rr::GameObject& ground = scene.CreateGameObject("Ground");
        // Keeps the generator from running before x, z and the tile are set; activating it below
        // lays out the grid.
        ground.SetActive(false);
        ground.GetTransform().SetPosition(generatorPosition);
        ground.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        GridGenerate& generator = ground.AddComponent<GridGenerate>();
        generator.x = x;
        generator.z = z;
        generator.groundUnit = rr::Template(std::move(tile));
        ground.SetActive(true);
        return ground;
    }

    rr::Scene scene;
};

TEST_P(GridGenerateTest, LaysOutExactlyXColumnsAndZRowsColumnByColumn) {
    const GridCase& c = GetParam();
    rr::GameObject& ground = Generate(c.x, c.z);
    rr::Transform& transform = ground.GetTransform();
    ASSERT_EQ(transform.ChildCount(), c.count);
    for (std::size_t i = 0; i < c.firstNames.size(); ++i) {
        EXPECT_EQ(transform.GetChild(i).GetGameObject().Name(), c.firstNames[i]);
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const glm::vec3 position = transform.GetChild(i).Position();
        EXPECT_GE(position.x, c.minColumn);
        EXPECT_LE(position.x, c.maxColumn);
        EXPECT_EQ(position.y, 0.0f);
    }
    EXPECT_EQ(GridGenerate::instance, ground.GetComponent<GridGenerate>());
}

// Columns and rows start at minus half the size, rounded towards zero: 4 columns run from -2 to 1
// and 3 rows from -1 to 1. A size of 0 in either direction gives no tiles.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GridGenerateTest,
    ::testing::Values(GridCase{4, 3, {"Tile -2 -1", "Tile -2 0", "Tile -2 1", "Tile -1 -1"}, 12, -2, 1},
                      GridCase{5, 5, {"Tile -2 -2", "Tile -2 -1"}, 25, -2, 2}, GridCase{0, 5, {}, 0, 0, 0},
                      GridCase{5, 0, {}, 0, 0, 0}, GridCase{1, 1, {"Tile 0 0"}, 1, 0, 0}));

// Shares the parameterised fixture but runs once, so it must not call GetParam.
TEST_F(GridGenerateTest, TilesSitAtWorldPositionsWithTheGeneratorsRotation) {
    rr::GameObject& ground = Generate(2, 2, {10.0f, 0.0f, 5.0f}, 90.0f);
    rr::Transform& first = ground.GetTransform().GetChild(0);
    EXPECT_EQ(first.GetGameObject().Name(), "Tile -1 -1");
    // Placed relative to the generator, this tile would be at x = 9, z = 6 instead of -1, -1.
    EXPECT_NEAR(first.Position().x, -1.0f, 1e-5f) << "world position, not relative to the generator";
    EXPECT_NEAR(first.Position().z, -1.0f, 1e-5f);
    EXPECT_NEAR(first.EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(first.GetGameObject().GetComponent<SquareUnit>()->cordX, 9) << "coordinates stay as authored";
}

} // namespace
