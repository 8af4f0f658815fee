#pragma once

#include <cstdint>

namespace rr {

// The game's one random source. The generator (xoshiro128**, seeded through
// splitmix64) and every mapping to a range are written out here rather than
// taken from <random>, whose distributions differ between standard libraries:
// a seed must give the same run on every compiler and platform.
// Main thread only; the state is process-wide.
class Random {
public:
    // The seed in force before any InitState call, so unseeded runs repeat too.
    static constexpr uint32_t kDefaultSeed = 0x52524F44u;

    // Restarts the sequence; the same seed always gives the same sequence.
    static void InitState(uint32_t seed);

    // A whole number in [min, max): max is never returned. Returns min (and
    // draws nothing) when max <= min.
    static int Range(int min, int max);

    // A number between min and max, both ends included; the bounds may come in
    // either order. A NaN bound returns min.
    static float Range(float min, float max);

    // A number in [0, 1], both ends included.
    static float Value();

    // The next raw 32 bits of the generator; the other draws are built on it.
    static uint32_t NextUInt();
};

} // namespace rr
