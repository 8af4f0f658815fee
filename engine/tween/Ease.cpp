/*
 * Turns linear progress into eased progress with one closed-form formula per curve, holding no
 * state.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace rr {

float Evaluate(Ease ease, float u) {
    // The ends return literals because float sine and cosine need not land exactly on 0 or 1.
    if (u <= 0.0f) {
        return 0.0f;
    }
    if (u >= 1.0f) {
        return 1.0f;
    }
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    constexpr float s = kBackOvershoot;
    switch (ease) {
    case Ease::Linear:
        return u;
    case Ease::InSine:
        return 1.0f - std::cos(u * kHalfPi);
    case Ease::OutSine:
        return std::sin(u * kHalfPi);
    case Ease::InOutSine:
        return -(std::cos(std::numbers::pi_v<float> * u) - 1.0f) / 2.0f;
    case Ease::InBack:
        // At u = 0.5 this gives 0.25 * (1.35079 - 1.70158), about -0.088.
        return u * u * ((s + 1.0f) * u - s);
    case Ease::OutBack: {
        const float v = u - 1.0f;
        return v * v * ((s + 1.0f) * v + s) + 1.0f;
    }
    case Ease::InQuad:
        return u * u;
    case Ease::OutQuad:
        return -u * (u - 2.0f);
    case Ease::InOutQuad:
        // Both halves give 0.5 at u = 0.5, so the curve has no jump there.
        return u < 0.5f ? 2.0f * u * u : -1.0f + (4.0f - 2.0f * u) * u;
    }
    return u;
}

} // namespace rr
