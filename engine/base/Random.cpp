#include "engine/base/Random.h"

#include <algorithm>

namespace rr {
namespace {

struct State {
    uint32_t s[4];
};

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State Seeded(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    State state{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                 static_cast<uint32_t>(b >> 32)}};
    // xoshiro never leaves the all-zero state; splitmix practically never
    // produces it, but one fixed non-zero word keeps the guarantee absolute.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) {
        state.s[0] = 1;
    }
    return state;
}

State& Current() {
    static State state = Seeded(Random::kDefaultSeed);
    return state;
}

constexpr uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

void Random::InitState(uint32_t seed) {
    Current() = Seeded(seed);
}

uint32_t Random::NextUInt() {
    uint32_t* s = Current().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased for any span up to 2^32 - 1, and
    // the rejection threshold depends only on the span, so runs stay identical.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 (not 2^24) makes 1
    // reachable. Both operands are exact floats, so the quotient is the same
    // correctly rounded value everywhere.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    if (!(lo <= hi)) {
        return min; // a NaN bound: nothing sensible to draw from
    }
    const double t = Value();
    // In double so that hi - lo cannot overflow; the clamp absorbs the last
    // rounding so the result never leaves [lo, hi].
    const double value = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
    return std::clamp(static_cast<float>(value), lo, hi);
}

} // namespace rr
