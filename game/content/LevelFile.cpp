#include "game/content/LevelFile.h"

#include "game/content/ContentError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace {

using Json = nlohmann::json;

// Reads typed fields of one JSON object and names the field in every error.
class Reader {
public:
    Reader(const std::string& file, std::string path, const Json& value)
        : mFile(file), mPath(std::move(path)) {
        if (!value.is_object()) {
            Fail(mPath.empty() ? "(root)" : mPath, "must be an object");
        }
        mObject = &value;
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(mFile, field, problem);
    }
    std::string Field(std::string_view key) const {
        return mPath.empty() ? std::string(key) : mPath + "." + std::string(key);
    }
    void AllowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, value] : mObject->items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Fail(Field(key), "unknown field");
            }
        }
    }
    bool Has(std::string_view key) const { return mObject->contains(key); }
    const Json& Get(std::string_view key) const {
        auto found = mObject->find(key);
        if (found == mObject->end()) {
            Fail(Field(key), "missing");
        }
        return *found;
    }
    int Int(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_number_integer()) {
            Fail(Field(key), "must be a whole number");
        }
        return value.get<int>();
    }
    float Number(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_number()) {
            Fail(Field(key), "must be a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            Fail(Field(key), "must be finite");
        }
        return static_cast<float>(number);
    }
    std::string String(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_string()) {
            Fail(Field(key), "must be a string");
        }
        return value.get<std::string>();
    }
    const Json& Array(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_array()) {
            Fail(Field(key), "must be an array");
        }
        return value;
    }
    std::pair<int, int> Cell(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
            !value[1].is_number_integer()) {
            Fail(Field(key), "must be [column, row], two whole numbers");
        }
        return {value[0].get<int>(), value[1].get<int>()};
    }
    glm::vec3 Vector(std::string_view key) const {
        const Json& value = Get(key);
        if (!value.is_array() || value.size() != 3) {
            Fail(Field(key), "must be [x, y, z]");
        }
        glm::vec3 out{0.0f};
        for (int i = 0; i < 3; ++i) {
            if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
                Fail(Field(key), "must be [x, y, z], three finite numbers");
            }
            out[i] = value[i].get<float>();
        }
        return out;
    }

private:
    const std::string& mFile;
    std::string mPath;
    const Json* mObject = nullptr;
};

std::string Indexed(std::string_view name, std::size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

CarLength ParseLength(const Reader& reader, const std::string& text) {
    if (text == "short") {
        return CarLength::Short;
    }
    if (text == "medium") {
        return CarLength::Medium;
    }
    if (text == "long") {
        return CarLength::Long;
    }
    reader.Fail(reader.Field("length"), "must be \"short\", \"medium\" or \"long\", not \"" + text + "\"");
}

std::string CellText(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Who holds each lot cell at rest, for overlap and beat checks.
class Occupancy {
public:
    Occupancy(int columns, int rows) : mColumns(columns), mRows(rows), mOwner(columns * rows) {}
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < mColumns && row < mRows;
    }
    const std::string& Owner(int column, int row) const { return mOwner[row * mColumns + column]; }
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

void CheckLevelConsistency(const LevelFile& level) {
    const std::string& file = level.source;
    const LotSize* lot = FindLotSize(level.size);
    if (lot == nullptr) {
        throw ContentError(file, "size",
                           "\"" + level.size + "\" is not a lot size (3x3, 3x5, 4x4, 4x8, 5x6, 9x9, 15x25)");
    }
    if (level.columns != lot->columns || level.rows != lot->rows) {
        throw ContentError(file, "size", "columns and rows do not match \"" + level.size + "\"");
    }
    if (level.id < 0) {
        throw ContentError(file, "id", "must not be negative");
    }
    if (!(level.scale > 0.0f) || level.scale > 4.0f) {
        throw ContentError(file, "transform.scale", "must be above 0 and at most 4");
    }
    if (level.cars.empty()) {
        throw ContentError(file, "cars", "a level needs at least one car (it could never be won)");
    }
    Occupancy cells(level.columns, level.rows);
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const LevelCar& car = level.cars[i];
        const std::string who = Indexed("cars", i);
        if (car.heading != 0 && car.heading != 90 && car.heading != 180 && car.heading != 270) {
            throw ContentError(file, who + ".heading", "must be 0, 90, 180 or 270");
        }
        const bool alongX = HeadingAlongX(car.heading);
        const int lanes = alongX ? level.rows : level.columns;
        const int laneLength = alongX ? level.columns : level.rows;
        if (car.lane < 0 || car.lane >= lanes) {
            throw ContentError(file, who + ".lane",
                               std::to_string(car.lane) + " is outside the lot (0 to " +
                                   std::to_string(lanes - 1) + (alongX ? " rows)" : " columns)"));
        }
        const int length = CarCells(car.length);
        if (car.position < 0 || car.position + length > laneLength) {
            throw ContentError(file, who + ".position",
                               "a " + std::string(CarLengthName(car.length)) + " car (" +
                                   std::to_string(length) + " cells) at " + std::to_string(car.position) +
                                   " does not fit a lane of " + std::to_string(laneLength) + " cells");
        }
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
        if (obstacle.kind != "cone" && obstacle.kind != "barrel" && obstacle.kind != "block") {
            throw ContentError(file, who + ".kind", "must be \"cone\", \"barrel\" or \"block\"");
        }
        cells.Claim(file, who, obstacle.column, obstacle.row);
    }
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
        int column = man.column;
        int row = man.row;
        for (std::size_t k = 0; k < man.legs.size(); ++k) {
            const LevelLeg& leg = man.legs[k];
            const std::string legName = who + "." + Indexed("legs", k);
            if (leg.distance != std::trunc(leg.distance) || std::abs(leg.distance) > 100.0f) {
                throw ContentError(file, legName + ".distance", "must be a whole number of cells");
            }
            const int steps = static_cast<int>(std::abs(leg.distance));
            const int sign = leg.distance < 0.0f ? -1 : 1;
            for (int s = 0; s < steps; ++s) {
                (leg.alongX ? column : row) += sign;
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
        if (column != man.column || row != man.row) {
            throw ContentError(file, who + ".legs",
                               "the beat ends at cell " + CellText(column, row) + ", not back at its start " +
                                   CellText(man.column, man.row));
        }
    }
}

LevelFile ParseLevelJson(std::string_view text, const std::string& sourceName) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        throw ContentError(sourceName, "(json)", error.what());
    }
    LevelFile level;
    level.source = sourceName;
    const Reader top(sourceName, "", root);
    top.AllowOnly({"id", "size", "transform", "cars", "obstacles", "pedestrians"});
    level.id = top.Int("id");
    level.size = top.String("size");
    const LotSize* lot = FindLotSize(level.size);
    if (lot == nullptr) {
        top.Fail("size", "\"" + level.size + "\" is not a lot size (3x3, 3x5, 4x4, 4x8, 5x6, 9x9, 15x25)");
    }
    level.columns = lot->columns;
    level.rows = lot->rows;

    if (top.Has("transform")) {
        const Reader pose(sourceName, "transform", top.Get("transform"));
        pose.AllowOnly({"position", "yaw", "scale"});
        if (pose.Has("position")) {
            level.position = pose.Vector("position");
        }
        if (pose.Has("yaw")) {
            level.yaw = pose.Number("yaw");
        }
        if (pose.Has("scale")) {
            level.scale = pose.Number("scale");
        }
    }

    const Json& cars = top.Array("cars");
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Reader car(sourceName, Indexed("cars", i), cars[i]);
        car.AllowOnly({"length", "heading", "lane", "position", "controller"});
        LevelCar parsed;
        parsed.length = ParseLength(car, car.String("length"));
        parsed.heading = car.Int("heading");
        parsed.lane = car.Int("lane");
        parsed.position = car.Int("position");
        if (car.Has("controller")) {
            const std::string controller = car.String("controller");
            if (controller == "CarControler") {
                parsed.controller = CarControllerKind::Main;
            } else if (controller == "CarControler0") {
                parsed.controller = CarControllerKind::Second;
            } else {
                car.Fail(car.Field("controller"), "must be \"CarControler\" or \"CarControler0\"");
            }
        }
        level.cars.push_back(parsed);
    }
    if (top.Has("obstacles")) {
        const Json& obstacles = top.Array("obstacles");
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            const Reader obstacle(sourceName, Indexed("obstacles", i), obstacles[i]);
            obstacle.AllowOnly({"cell", "kind"});
            LevelObstacle parsed;
            std::tie(parsed.column, parsed.row) = obstacle.Cell("cell");
            if (obstacle.Has("kind")) {
                parsed.kind = obstacle.String("kind");
            }
            level.obstacles.push_back(parsed);
        }
    }
    if (top.Has("pedestrians")) {
        const Json& pedestrians = top.Array("pedestrians");
        for (std::size_t i = 0; i < pedestrians.size(); ++i) {
            const std::string path = Indexed("pedestrians", i);
            const Reader man(sourceName, path, pedestrians[i]);
            man.AllowOnly({"cell", "legs"});
            LevelPedestrian parsed;
            std::tie(parsed.column, parsed.row) = man.Cell("cell");
            const Json& legs = man.Array("legs");
            for (std::size_t k = 0; k < legs.size(); ++k) {
                const Reader leg(sourceName, path + "." + Indexed("legs", k), legs[k]);
                leg.AllowOnly({"axis", "distance"});
                const std::string axis = leg.String("axis");
                if (axis != "x" && axis != "z") {
                    leg.Fail(leg.Field("axis"), "must be \"x\" or \"z\"");
                }
                parsed.legs.push_back({axis == "x", leg.Number("distance")});
            }
            level.pedestrians.push_back(std::move(parsed));
        }
    }
    CheckLevelConsistency(level);
    return level;
}

LevelFile LoadLevelFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(path.string(), "(file)", "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelJson(text.str(), path.string());
}

std::string WriteLevelJson(const LevelFile& level) {
    using Ordered = nlohmann::ordered_json;
    auto number = [](float value) -> Ordered {
        if (value == std::trunc(value) && std::abs(value) < 1e6f) {
            return static_cast<int>(value);
        }
        return static_cast<double>(value);
    };
    std::ostringstream out;
    out << "{\n";
    out << "  \"id\": " << level.id << ",\n";
    out << "  \"size\": " << Ordered(level.size).dump() << ",\n";
    Ordered pose;
    pose["position"] = {number(level.position.x), number(level.position.y), number(level.position.z)};
    pose["yaw"] = number(level.yaw);
    pose["scale"] = number(level.scale);
    out << "  \"transform\": " << pose.dump() << ",\n";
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
        std::vector<decltype(carKey(level.cars[0]))> keys;
        for (const LevelCar& car : level.cars) {
            keys.push_back(carKey(car));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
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
