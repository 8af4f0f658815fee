/*
 * Tests a straight walk against a box and a disc at once by narrowing the range of t along the
 * segment; the walk touches when some t satisfies both.
 */
#include "tools/bot/TriggerBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool TriggerBox::Touches(Vec2 a, Vec2 b, Vec2 q, double reach) const {
    double t0 = 0.0;
    double t1 = 1.0;
    const Vec2 ab = b - a;
    // Clip p(t) = a + ab t to the slab lo < x(t) < hi, x linear in t.
    const auto clip = [&](double x0, double dx, double lo, double hi) {
        // Parallel to the slab, x stays the same for the whole segment, and dividing by dx would
        // fail.
        if (std::fabs(dx) < 1e-12) {
            return x0 > lo && x0 < hi;
        }
        double ta = (lo - x0) / dx;
        double tb = (hi - x0) / dx;
        if (ta > tb) {
            std::swap(ta, tb);
        }
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 < t1;
    };
    if (!clip(Dot(a - center, along), Dot(ab, along), -halfLength, halfLength) ||
        !clip(Dot(a - center, across), Dot(ab, across), -halfWidth, halfWidth)) {
        return false;
    }
    // And to the disc |p(t) - q| <= reach.
    const Vec2 f = a - q;
    const double A = Dot(ab, ab);
    const double B = 2.0 * Dot(ab, f);
    const double C = Dot(f, f) - reach * reach;
    if (A < 1e-12) {
        return C <= 1e-12;
    }
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0) {
        return false;
    }
    const double root = std::sqrt(disc);
    // The roots are where the line crosses the circle. From (0,0) to (4,0) with q (2,0) and reach
    // 1 they are 0.25 and 0.75.
    return std::max(t0, (-B - root) / (2.0 * A)) <= std::min(t1, (-B + root) / (2.0 * A));
}
