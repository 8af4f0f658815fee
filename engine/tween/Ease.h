#pragma once

namespace rr {

// Easing curves of a tween's progress. The back eases leave [0, 1] on the way
// (InBack dips below 0 first, OutBack overshoots 1 near u = 0.58 and settles).
enum class Ease { Linear, InSine, OutSine, InBack, OutBack, OutQuad, InQuad, InOutQuad, InOutSine };

// Overshoot of the back eases.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress at u, clamped to [0, 1]; every curve gives exactly 0 at
// u = 0 and exactly 1 at u = 1, so a tween lands on its end value.
float Evaluate(Ease ease, float u);

} // namespace rr
