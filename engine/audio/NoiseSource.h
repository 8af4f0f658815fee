#pragma once

#include <cstdint>

namespace rr {

// A deterministic white-noise source (xorshift), so every build renders the
// same clips from the same seed.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : mState(seed != 0 ? seed : 1) {}
    // Uniform in [-1, 1].
    double Next() { return 2.0 * Unit() - 1.0; }
    // Uniform in [0, 1].
    double Unit() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 4294967295.0;
    }

private:
    std::uint32_t mState;
};

} // namespace rr
