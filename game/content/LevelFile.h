#pragma once

#include "game/core/LotSize.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

// A level layout as stored in assets/levels/*.json and assets/challenges/*.json
// (the format is documented in docs/LEVELS.md). Everything is in lot cells:
// column i runs along the level's +x, row j along its +z, cell (0, 0) is the
// corner at the lowest x and z. The parser checks the schema and that the file
// is self-consistent (every car, obstacle and pedestrian beat inside the lot,
// nothing overlapping at rest); a file that passes can always be built.

enum class CarLength { Short = 0, Medium = 1, Long = 2 };

// Which car controller the car carries. Only CarControler cars are turned onto
// the ring and counted out by the road, so shipped layouts use Main only.
enum class CarControllerKind { Main = 0, Second = 1 };

struct LevelCar {
    CarLength length = CarLength::Short;
    // Yaw of the car's nose in the level's frame: 0 (+z), 90 (+x), 180 (-z) or
    // 270 (-x). 0/180 cars lie along a column, 90/270 cars along a row.
    int heading = 0;
    // The column (heading 0/180) or row (heading 90/270) the car lies in.
    int lane = 0;
    // The lowest cell index along the lane that the car covers.
    int position = 0;
    CarControllerKind controller = CarControllerKind::Main;
};

struct LevelObstacle {
    int column = 0;
    int row = 0;
    std::string kind = "cone"; // "cone", "barrel" or "block": the look only
};

// One straight leg of a pedestrian's beat, in lot cells along the level's x
// or z axis; the sign gives the direction.
struct LevelLeg {
    bool alongX = true;
    float distance = 0.0f;
};

struct LevelPedestrian {
    int column = 0; // start cell
    int row = 0;
    std::vector<LevelLeg> legs; // walked in order, then repeated; they add up to zero
};

struct LevelFile {
    std::string source; // the file it came from (or the name given to ParseLevelJson)
    int id = 0;         // the number in the file name: level_012.json has id 12
    std::string size;   // one of the seven lot-size names
    int columns = 0;
    int rows = 0;
    glm::vec3 position{0.0f}; // the level template's pose in the world
    float yaw = 0.0f;         // degrees; the lot always lies flat
    float scale = 1.0f;       // uniform world scale; car motion follows it
    std::vector<LevelCar> cars;
    std::vector<LevelObstacle> obstacles;
    std::vector<LevelPedestrian> pedestrians;
};

// Number of lot cells a car of that length covers along its lane.
int CarCells(CarLength length);
// "short", "medium", "long".
std::string_view CarLengthName(CarLength length);
// Along-lane axis of a heading: true for 90/270 (the car lies along x).
inline bool HeadingAlongX(int heading) {
    return heading == 90 || heading == 270;
}

// Reads and checks a level file. Throws ContentError naming the file and the
// field on any malformed or inconsistent content (and on a missing file).
LevelFile LoadLevelFile(const std::filesystem::path& path);
// The same for text already in memory; sourceName is used in messages.
LevelFile ParseLevelJson(std::string_view text, const std::string& sourceName);
// The file's JSON text (two-space indentation), as the generator writes it.
// ParseLevelJson(WriteLevelJson(level), ...) gives back an equal level.
std::string WriteLevelJson(const LevelFile& level);

// The consistency rules alone (lot name, cells inside, overlaps, beats),
// for a level built in memory. Throws ContentError like the parser.
void CheckLevelConsistency(const LevelFile& level);

// Two layouts are the same puzzle when lot, cars, obstacles and pedestrians
// agree, in any order; the pose in the world does not count.
bool SameLayout(const LevelFile& a, const LevelFile& b);
