/*
 * Models the ground a departing car covers as an oriented rectangle and tells whether two such
 * rectangles collide. Of builds the strip from a car and a travel direction; Overlaps projects the
 * corners of both strips onto their side directions.
 */
#include "tools/bot/Sweep.h"

#include <algorithm>
#include <array>

namespace {

std::array<Vec2, 4> Corners(const Sweep& s) {
    const Vec2 side = Across(s.direction);
    const Vec2 end = s.from + s.direction * s.length;
    return {s.from + side * s.halfWidth, s.from - side * s.halfWidth, end + side * s.halfWidth,
            end - side * s.halfWidth};
}

} // namespace

Sweep Sweep::Of(const Layout& lot, const CarView& car, int direction) {
    const Vec2 d = car.forward * static_cast<double>(direction);
    const double half = car.halfLength * lot.scale;
    Sweep sweep;
    sweep.direction = d;
    // The direction already carries the sign, so for a car backing out the strip starts at its
    // nose.
    sweep.from = car.position - d * half;
    sweep.length = 2.0 * half + lot.DistanceToEdge(car.position, d) + 0.5 * lot.scale;
    sweep.halfWidth = 0.5 * lot.scale;
    return sweep;
}

bool Sweep::Overlaps(const Sweep& other) const {
    const std::array<Vec2, 4> ca = Corners(*this);
    const std::array<Vec2, 4> cb = Corners(other);
    // Two rectangles are apart exactly when a gap shows along one of their four edge directions,
    // so the first gap settles it.
    for (const Vec2 axis : {direction, Across(direction), other.direction, Across(other.direction)}) {
        double minA = 1e9, maxA = -1e9, minB = 1e9, maxB = -1e9;
        for (const Vec2 p : ca) {
            minA = std::min(minA, Dot(p, axis));
            maxA = std::max(maxA, Dot(p, axis));
        }
        for (const Vec2 p : cb) {
            minB = std::min(minB, Dot(p, axis));
            maxB = std::max(maxB, Dot(p, axis));
        }
        // The small tolerance makes ranges such as 0 to 1 and 1 to 2 count as apart despite
        // rounding.
        if (maxA <= minB + 1e-6 || maxB <= minA + 1e-6) {
            return false;
        }
    }
    return true;
}
