/*
 * Turns a level file into what the bot plans with: the solver's moves, and the board and
 * pedestrian routes in world coordinates.
 */
#include "tools/bot/Layout.h"

#include <algorithm>
#include <tuple>

Layout Layout::Of(const std::string& name, const LevelFile& level) {
    Layout layout;
    layout.name = name;
    layout.file = level.source;
    const SolveResult solved = SolveLevel(level);
    // Left empty when unsolved, which Campaign::LoadLayout takes as a failure.
    if (solved.solved) {
        layout.moves = solved.moves;
    }
    layout.cars = static_cast<int>(level.cars.size());
    layout.scale = level.scale;
    layout.center = {level.position.x, level.position.z};
    layout.axisZ = Heading(level.yaw);
    layout.axisX = Heading(level.yaw + 90.0);
    const double columns = level.columns;
    const double rows = level.rows;
    layout.halfX = columns * 0.5 * layout.scale;
    layout.halfZ = rows * 0.5 * layout.scale;
    for (const LevelPedestrian& man : level.pedestrians) {
        // Counts cells from the board's middle: with 5 columns, column 0 is at -2 and column 2 at
        // 0.
        const double column = man.column - (columns - 1.0) * 0.5;
        const double row = man.row - (rows - 1.0) * 0.5;
        std::vector<Vec2> beat{layout.center + (layout.axisX * column + layout.axisZ * row) * layout.scale};
        for (const LevelLeg& leg : man.legs) {
            const Vec2 axis = leg.alongX ? layout.axisX : layout.axisZ;
            // Each leg starts where the last one ended, so a beat has one point more than its
            // legs.
            beat.push_back(beat.back() + axis * (leg.distance * layout.scale));
        }
        layout.beats.push_back(std::move(beat));
    }
    return layout;
}

// Works in the board's own axes, where the edges are at plus and minus half. With halfX 5, x = 2
// and d along +x it gives 3, along -x 7. The nearer of the two axes' edges wins, and a point
// already past it gives 0. The result is a length only if d is a unit vector.
double Layout::DistanceToEdge(Vec2 p, Vec2 d) const {
    const Vec2 local{Dot(p - center, axisX), Dot(p - center, axisZ)};
    const Vec2 dir{Dot(d, axisX), Dot(d, axisZ)};
    double best = 1e9;
    for (const auto& [position, velocity, half] :
         {std::tuple{local.x, dir.x, halfX}, std::tuple{local.z, dir.z, halfZ}}) {
        // Motion almost parallel to an edge never reaches it, and the division would blow up.
        if (std::fabs(velocity) > 1e-6) {
            best = std::min(best, ((velocity > 0 ? half : -half) - position) / velocity);
        }
    }
    return std::max(0.0, best);
}
