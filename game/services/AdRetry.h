#pragma once

#include <algorithm>
#include <cmath>

// The back-off of a format's failed loads: 2, 4, 8, 16, 16, ... seconds for
// the first, second, third, fourth and later failures in a row.
struct AdRetry {
    static double DelaySeconds(int attempt) { return std::pow(2.0, std::min(4, attempt)); }
};
