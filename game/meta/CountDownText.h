#pragma once

#include "engine/base/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

// The longest time a count-down label shows, 99:59:59. A saved stamp from
// years ahead (a clock set back, a hand edit) leaves that much and more, and
// the label stays in its form instead of overflowing its fields.
inline constexpr float kCountDownShownMax = 99.0f * 3600.0f + 59.0f * 60.0f + 59.0f;

// The seconds a count-down label shows of t: at least 0, at most
// kCountDownShownMax, and 0 for a value that is not a number.
inline float CountDownShown(float t) {
    return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, kCountDownShownMax);
}

// "hh:mm:ss" of a count-down's seconds left, never below 00:00:00.
inline std::string CountDownText(float t) {
    const int whole = static_cast<int>(std::floor(CountDownShown(t)));
    return rr::Format("{0:00}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}
