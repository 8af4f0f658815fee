/*
 * Moves level layouts between JSON text and LevelFile values and holds the rules a layout must
 * keep. Both load functions hand the parsed tree to ReadLevel, which fills a LevelFile section by
 * section and ends with CheckLevelConsistency, so a parsed level meets the same rules as one built
 * in memory. That check claims cells for cars, then for obstacles, and last walks the pedestrian
 * beats over the claimed grid, so its loops must stay in this order. The first broken rule throws
 * ContentError with the source name and the field. Writing checks nothing, and comparing sorts
 * both layouts first.
 */
#include "game/content/LevelFile.h"

#include "game/content/ContentError.h"
#include "game/content/DataReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace {

using IntRange = DataReader::IntRange;
using FloatRange = DataReader::FloatRange;

// The number in a level's file name has at most four digits.
constexpr IntRange kId{0, 9999};
// Beyond these the level's transform loses float precision or turns to NaN
// (a near-zero scale inverts to infinity), and a level of NaN transforms
// counts as won without a move. 0.05 still shows the biggest lot a few world
// units wide.
constexpr float kMinScale = 0.05f;
constexpr FloatRange kScale{kMinScale, 4.0f};
// A full turn either way, so both -90 and 270 are accepted for the same direction.
constexpr FloatRange kYaw{-360.0f, 360.0f};
constexpr FloatRange kCoordinate{-10000.0f, 10000.0f};

// Taken from kLotSizes at compile time, so a bigger lot widens the allowed leg range by itself.
constexpr int LongestSide() {
    int longest = 0;
    for (const LotSize& size : kLotSizes) {
        longest = std::max({longest, size.columns, size.rows});
    }
    return longest;
}
// A longer leg leaves even the biggest lot.
constexpr float kLongestLeg = static_cast<float>(LongestSide() - 1);
// With a longest side of 25 cells, the walk from the first cell to the last is 24 steps, so the
// range is -24 to 24.
constexpr FloatRange kLegDistance{-kLongestLeg, kLongestLeg};

std::string Indexed(std::string_view name, std::size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string CellText(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Who holds each lot cell at rest, for overlap and beat checks.
class Occupancy {
public:
    // An empty owner string marks a free cell, so the grid starts with no cell taken.
    Occupancy(int columns, int rows) : mColumns(columns), mRows(rows), mOwner(columns * rows) {}
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < mColumns && row < mRows;
    }
    // Cells are stored row by row: in a lot of 5 columns, cell (2, 1) is entry 1 * 5 + 2 = 7.
    // There is no bounds check here or in Claim, so callers must first make sure that the cell is
    // inside the lot.
    const std::string& Owner(int column, int row) const { return mOwner[row * mColumns + column]; }
    // Takes a free cell for `who`, or throws naming both the newcomer and the holder. The later
    // item in the file is therefore the one reported as the faulty field.
    void Claim(const std::string& file, const std::string& who, int column, int row) {
        std::string& owner = mOwner[row * mColumns + column];
        if (!owner.empty()) {
            throw ContentError(file, who, "overlaps " + owner + " at cell " + CellText(column, row));
        }
        owner = who;
    }

private:
    int mColumns;
    int mRows;
    std::vector<std::string> mOwner;
};

// The level's place in the world, for a level built in memory as for a file.
void CheckPose(const LevelFile& level) {
    // The value goes through a stream because std::to_string would print a tiny scale such as
    // 0.0000001 as 0.000000.
    const auto check = [&level](const std::string& field, float value, FloatRange range) {
        if (!range.Contains(value)) {
            std::ostringstream shown;
            shown << value;
            throw ContentError(level.source, field,
                               "must be " + range.Expectation() + ", not " + shown.str());
        }
    };
    check("transform.scale", level.scale, kScale);
    check("transform.yaw", level.yaw, kYaw);
    for (int axis = 0; axis < 3; ++axis) {
        check("transform.position[" + std::to_string(axis) + "]", level.position[axis], kCoordinate);
    }
}

} // namespace

int CarCells(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return 2;
    case CarLength::Medium:
        return 3;
    case CarLength::Long:
        return 4;
    }
    // Reached only by a value outside the enum, which then counts as a short car, as in
    // CarLengthName.
    return 2;
}

std::string_view CarLengthName(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return "short";
    case CarLength::Medium:
        return "medium";
    case CarLength::Long:
        return "long";
    }
    return "short";
}

// Stops at the first broken rule. Each test may rely on the ones above it, so moving one up can
// lead to reads outside the grid or a null lot.
void CheckLevelConsistency(const LevelFile& level) {
    const std::string& file = level.source;
    const LotSize* lot = FindLotSize(level.size);
    if (lot == nullptr) {
        throw ContentError(file, "size",
                           "\"" + level.size + "\" is not a lot size (3x3, 3x5, 4x4, 4x8, 5x6, 9x9, 15x25)");
    }
    // ReadLevel copies both counts from the lot, but a level built in memory sets them by hand.
    // The grid and all lane limits below use these counts.
    if (level.columns != lot->columns || level.rows != lot->rows) {
        throw ContentError(file, "size", "columns and rows do not match \"" + level.size + "\"");
    }
    if (!kId.Contains(level.id)) {
        throw ContentError(file, "id", "must be " + kId.Expectation() + ", not " + std::to_string(level.id));
    }
    CheckPose(level);
    if (level.cars.empty()) {
        throw ContentError(file, "cars", "a level needs at least one car (it could never be won)");
    }
    // Built only after the counts are known to match a real lot, because its size is their
    // product.
    Occupancy cells(level.columns, level.rows);
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const LevelCar& car = level.cars[i];
        const std::string who = Indexed("cars", i);
        // Must come before HeadingAlongX, which answers false for any other number: a heading of
        // 45 would pass as a car lying along a column.
        if (car.heading != 0 && car.heading != 90 && car.heading != 180 && car.heading != 270) {
            throw ContentError(file, who + ".heading", "must be 0, 90, 180 or 270");
        }
        const bool alongX = HeadingAlongX(car.heading);
        // A car along x lies in a row, so its lane is a row number and its position counts
        // columns; for a car along z the two swap.
        const int lanes = alongX ? level.rows : level.columns;
        const int laneLength = alongX ? level.columns : level.rows;
        if (car.lane < 0 || car.lane >= lanes) {
            throw ContentError(file, who + ".lane",
                               std::to_string(car.lane) + " is outside the lot (0 to " +
                                   std::to_string(lanes - 1) + (alongX ? " rows)" : " columns)"));
        }
        const int length = CarCells(car.length);
        // Written so that no position, however large, overflows.
        if (car.position < 0 || car.position > laneLength - length) {
            throw ContentError(file, who + ".position",
                               "a " + std::string(CarLengthName(car.length)) + " car (" +
                                   std::to_string(length) + " cells) at " + std::to_string(car.position) +
                                   " does not fit a lane of " + std::to_string(laneLength) + " cells");
        }
        // The lane and position tests above keep all these cells inside the grid. A medium car
        // with heading 90, lane 1 and position 2 claims (2, 1), (3, 1) and (4, 1). Headings 90 and
        // 270 claim the same cells, since position is the lowest cell and not the nose.
        for (int k = 0; k < length; ++k) {
            const int column = alongX ? car.position + k : car.lane;
            const int row = alongX ? car.lane : car.position + k;
            cells.Claim(file, who, column, row);
        }
    }
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const LevelObstacle& obstacle = level.obstacles[i];
        const std::string who = Indexed("obstacles", i);
        if (!cells.Inside(obstacle.column, obstacle.row)) {
            throw ContentError(file, who + ".cell",
                               CellText(obstacle.column, obstacle.row) + " is outside the lot");
        }
        // A misspelt kind has to be caught here, because LevelMeshes::Obstacle draws any name it
        // doesn't know as a cone.
        if (obstacle.kind != "cone" && obstacle.kind != "barrel" && obstacle.kind != "block") {
            throw ContentError(file, who + ".kind", "must be \"cone\", \"barrel\" or \"block\"");
        }
        // Cars already hold their cells, so this finds an obstacle on a car as well as two
        // obstacles on one cell.
        cells.Claim(file, who, obstacle.column, obstacle.row);
    }
    // Pedestrians read the grid but claim nothing, so a beat is tested against cars and obstacles
    // and not against other pedestrians.
    for (std::size_t i = 0; i < level.pedestrians.size(); ++i) {
        const LevelPedestrian& man = level.pedestrians[i];
        const std::string who = Indexed("pedestrians", i);
        if (!cells.Inside(man.column, man.row)) {
            throw ContentError(file, who + ".cell", CellText(man.column, man.row) + " is outside the lot");
        }
        if (!cells.Owner(man.column, man.row).empty()) {
            throw ContentError(file, who + ".cell",
                               "stands on " + cells.Owner(man.column, man.row) + " at cell " +
                                   CellText(man.column, man.row));
        }
        // The walker's current cell, carried from leg to leg, so each leg starts where the one
        // before it ended.
        int column = man.column;
        int row = man.row;
        for (std::size_t k = 0; k < man.legs.size(); ++k) {
            const LevelLeg& leg = man.legs[k];
            const std::string legName = who + "." + Indexed("legs", k);
            // The whole-number test comes first and also refuses NaN, which is unequal to itself.
            // Without it the cast below would cut 2.5 to 2 steps, and the walk checked here would
            // differ from the stored distance.
            if (leg.distance != std::trunc(leg.distance) || !kLegDistance.Contains(leg.distance)) {
                throw ContentError(file, legName + ".distance",
                                   "must be a whole number of cells from " +
                                       std::to_string(-LongestSide() + 1) + " to " +
                                       std::to_string(LongestSide() - 1));
            }
            const int steps = static_cast<int>(std::abs(leg.distance));
            // A distance of 0 gets the sign 1 but takes no steps, so such a leg passes without
            // moving.
            const int sign = leg.distance < 0.0f ? -1 : 1;
            // Goes cell by cell, so a car in the middle of a leg is found and not just one at its
            // end. From (1, 1), a leg of +2 along z tests (1, 2) and then (1, 3).
            for (int s = 0; s < steps; ++s) {
                (leg.alongX ? column : row) += sign;
                // Has to come before the Owner call, which would index outside the grid for a cell
                // beyond the edge.
                if (!cells.Inside(column, row)) {
                    throw ContentError(file, legName,
                                       "walks out of the lot at cell " + CellText(column, row));
                }
                if (!cells.Owner(column, row).empty()) {
                    throw ContentError(file, legName,
                                       "walks through " + cells.Owner(column, row) + " at cell " +
                                           CellText(column, row));
                }
            }
        }
        // The legs repeat, so any remaining offset would carry the pedestrian further on each
        // round. From column 1, legs of +2 and -1 along x end at column 2 and are refused. A
        // pedestrian with no legs passes, as it never leaves its start.
        if (column != man.column || row != man.row) {
            throw ContentError(file, who + ".legs",
                               "the beat ends at cell " + CellText(column, row) + ", not back at its start " +
                                   CellText(man.column, man.row));
        }
    }
}

namespace {

LevelCar ReadCar(const DataReader& car) {
    car.AllowOnly({"length", "heading", "lane", "position", "controller"});
    LevelCar parsed;
    // The index of the chosen name is cast straight to the enum, so the names must stay in the
    // order of CarLength's values. The controller below depends on its enum in the same way.
    parsed.length = static_cast<CarLength>(car.Choice("length", {"short", "medium", "long"}));
    // Heading, lane and position are read without limits, since lane and position depend on the
    // lot; CheckLevelConsistency tests all three.
    parsed.heading = car.Int("heading");
    parsed.lane = car.Int("lane");
    parsed.position = car.Int("position");
    if (car.Has("controller")) {
        parsed.controller =
            static_cast<CarControllerKind>(car.Choice("controller", {"CarControler", "CarControler0"}));
    }
    return parsed;
}

// "cell": [column, row]; inside the lot is for the consistency check.
std::pair<int, int> ReadCell(const DataReader& reader) {
    const std::vector<int> cell = reader.Ints("cell", 2, DataReader::IntRange{});
    return {cell[0], cell[1]};
}

LevelObstacle ReadObstacle(const DataReader& obstacle) {
    obstacle.AllowOnly({"cell", "kind"});
    LevelObstacle parsed;
    std::tie(parsed.column, parsed.row) = ReadCell(obstacle);
    // Without this key the obstacle keeps the default "cone".
    if (obstacle.Has("kind")) {
        parsed.kind = obstacle.String("kind");
    }
    return parsed;
}

LevelPedestrian ReadPedestrian(const DataReader& man) {
    man.AllowOnly({"cell", "legs"});
    LevelPedestrian parsed;
    std::tie(parsed.column, parsed.row) = ReadCell(man);
    for (const DataReader& leg : man.Objects("legs")) {
        leg.AllowOnly({"axis", "distance"});
        const bool alongX = leg.Choice("axis", {"x", "z"}) == 0;
        // The range is applied on reading; that the distance is a whole number and the path is
        // free is checked once the entire level is known.
        parsed.legs.push_back({alongX, leg.Float("distance", kLegDistance)});
    }
    return parsed;
}

// A key that is absent leaves the LevelFile default: the origin, yaw 0 and scale 1.
void ReadPose(const DataReader& pose, LevelFile& level) {
    pose.AllowOnly({"position", "yaw", "scale"});
    if (pose.Has("position")) {
        const std::vector<float> position = pose.Floats("position", 3, kCoordinate);
        level.position = {position[0], position[1], position[2]};
    }
    if (pose.Has("yaw")) {
        level.yaw = pose.Float("yaw", kYaw);
    }
    if (pose.Has("scale")) {
        level.scale = pose.Float("scale", kScale);
    }
}

LevelFile ReadLevel(const DataReader::Json& root, const std::string& sourceName) {
    LevelFile level;
    level.source = sourceName;
    const DataReader top(sourceName, "", root);
    top.AllowOnly({"id", "size", "transform", "cars", "obstacles", "pedestrians"});
    level.id = top.Int("id", kId);
    level.size = top.String("size");
    const LotSize* lot = FindLotSize(level.size);
    // Tested here as well as in CheckLevelConsistency, because the column and row counts are
    // copied from the lot just below.
    if (lot == nullptr) {
        top.Fail("size", "\"" + level.size + "\" is not a lot size (3x3, 3x5, 4x4, 4x8, 5x6, 9x9, 15x25)");
    }
    level.columns = lot->columns;
    level.rows = lot->rows;
    if (top.Has("transform")) {
        ReadPose(top.Object("transform"), level);
    }
    for (const DataReader& car : top.Objects("cars")) {
        level.cars.push_back(ReadCar(car));
    }
    if (top.Has("obstacles")) {
        for (const DataReader& obstacle : top.Objects("obstacles")) {
            level.obstacles.push_back(ReadObstacle(obstacle));
        }
    }
    if (top.Has("pedestrians")) {
        for (const DataReader& man : top.Objects("pedestrians")) {
            level.pedestrians.push_back(ReadPedestrian(man));
        }
    }
    // Runs last because overlaps and beats can be judged only when all cars and obstacles are in
    // place.
    CheckLevelConsistency(level);
    return level;
}

} // namespace

LevelFile ParseLevelJson(std::string_view text, const std::string& sourceName) {
    return ReadLevel(DataReader::Parse(text, sourceName), sourceName);
}

LevelFile LoadLevelFile(const std::filesystem::path& path) {
    return ReadLevel(DataReader::Load(path), path.string());
}

// The outer object is put together by hand so that each car, obstacle and pedestrian gets one line
// of its own, which a plain dump would not give. Source, columns and rows are not written: the
// reader gets the first from its caller and the other two from the size name.
std::string WriteLevelJson(const LevelFile& level) {
    using Ordered = nlohmann::ordered_json;
    // Whole values are written as integers, so a yaw of 90 gives 90 and not 90.0. The limit of 1e6
    // keeps the cast to int within range; other values are written as doubles, which hold a float
    // exactly.
    auto number = [](float value) -> Ordered {
        if (value == std::trunc(value) && std::abs(value) < 1e6f) {
            return static_cast<int>(value);
        }
        return static_cast<double>(value);
    };
    std::ostringstream out;
    out << "{\n";
    out << "  \"id\": " << level.id << ",\n";
    // dump adds the quotes and escapes the text.
    out << "  \"size\": " << Ordered(level.size).dump() << ",\n";
    Ordered pose;
    pose["position"] = {number(level.position.x), number(level.position.y), number(level.position.z)};
    pose["yaw"] = number(level.yaw);
    pose["scale"] = number(level.scale);
    out << "  \"transform\": " << pose.dump() << ",\n";
    // An empty list becomes [] on one line. `last` leaves out the comma after the final list,
    // which JSON does not allow.
    auto list = [&out](const char* name, const std::vector<Ordered>& items, bool last) {
        out << "  \"" << name << "\": [";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out << (i == 0 ? "\n    " : ",\n    ") << items[i].dump();
        }
        out << (items.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
    };
    std::vector<Ordered> cars;
    for (const LevelCar& car : level.cars) {
        Ordered item;
        item["length"] = std::string(CarLengthName(car.length));
        item["heading"] = car.heading;
        item["lane"] = car.lane;
        item["position"] = car.position;
        // Main is what ReadCar assumes when the key is absent, so only the other kind is written.
        if (car.controller == CarControllerKind::Second) {
            item["controller"] = "CarControler0";
        }
        cars.push_back(std::move(item));
    }
    std::vector<Ordered> obstacles;
    for (const LevelObstacle& obstacle : level.obstacles) {
        Ordered item;
        item["cell"] = {obstacle.column, obstacle.row};
        item["kind"] = obstacle.kind;
        obstacles.push_back(std::move(item));
    }
    std::vector<Ordered> pedestrians;
    for (const LevelPedestrian& man : level.pedestrians) {
        Ordered item;
        item["cell"] = {man.column, man.row};
        // Set to an array first, so that a pedestrian without legs gives [] and not null.
        item["legs"] = Ordered::array();
        for (const LevelLeg& leg : man.legs) {
            item["legs"].push_back({{"axis", leg.alongX ? "x" : "z"}, {"distance", number(leg.distance)}});
        }
        pedestrians.push_back(std::move(item));
    }
    list("cars", cars, false);
    list("obstacles", obstacles, false);
    list("pedestrians", pedestrians, true);
    out << "}\n";
    return out.str();
}

// Each group is turned into sorted keys, so order in the file does not matter while repeated
// entries still count. Columns and rows need no test of their own, as they follow from the size
// name.
bool SameLayout(const LevelFile& a, const LevelFile& b) {
    if (a.size != b.size || a.cars.size() != b.cars.size() || a.obstacles.size() != b.obstacles.size() ||
        a.pedestrians.size() != b.pedestrians.size()) {
        return false;
    }
    auto carKey = [](const LevelCar& car) {
        return std::make_tuple(static_cast<int>(car.length), car.heading, car.lane, car.position,
                               static_cast<int>(car.controller));
    };
    auto sortedCars = [&carKey](const LevelFile& level) {
        // decltype does not evaluate cars[0], so an empty car list is no problem here.
        std::vector<decltype(carKey(level.cars[0]))> keys;
        for (const LevelCar& car : level.cars) {
            keys.push_back(carKey(car));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // The key leaves out the kind, so a cone and a barrel on the same cell count as equal.
    auto sortedObstacles = [](const LevelFile& level) {
        std::vector<std::pair<int, int>> keys;
        for (const LevelObstacle& obstacle : level.obstacles) {
            keys.emplace_back(obstacle.column, obstacle.row);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    auto sortedPedestrians = [](const LevelFile& level) {
        std::vector<std::pair<std::pair<int, int>, std::vector<std::pair<bool, float>>>> keys;
        for (const LevelPedestrian& man : level.pedestrians) {
            // Legs keep their order, since it decides the path: +2 then -2 along x differs from -2
            // then +2, even from the same cell.
            std::vector<std::pair<bool, float>> legs;
            for (const LevelLeg& leg : man.legs) {
                legs.emplace_back(leg.alongX, leg.distance);
            }
            keys.push_back({{man.column, man.row}, legs});
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    return sortedCars(a) == sortedCars(b) && sortedObstacles(a) == sortedObstacles(b) &&
           sortedPedestrians(a) == sortedPedestrians(b);
}
