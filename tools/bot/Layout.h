#pragma once

#include "game/content/LevelFile.h"
#include "game/content/LevelSolver.h"
#include "tools/bot/Vec2.h"

#include <filesystem>
#include <string>
#include <vector>

// A layout as the bot plays it: the solver's order of drags and the lot and
// the pedestrians' beats in world coordinates.
struct Layout {
    std::string name; // "level 12", "challenge 3"
    std::filesystem::path file;
    std::vector<SolveMove> moves;
    int cars = 0;
    // The lot in the world: centre, axes and half extents.
    Vec2 center;
    Vec2 axisX{1.0, 0.0};
    Vec2 axisZ{0.0, 1.0};
    double halfX = 0.0;
    double halfZ = 0.0;
    double scale = 1.0;
    // Each pedestrian's beat as world points, from its start round to it again.
    std::vector<std::vector<Vec2>> beats;

    // The layout of a level file with the solver's order; no moves when the
    // solver finds none.
    static Layout Of(const std::string& name, const LevelFile& level);

    // Distance from p along unit d to where it leaves the lot (0 when outside).
    double DistanceToEdge(Vec2 p, Vec2 d) const;
};
