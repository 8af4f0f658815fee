#pragma once

#include "engine/base/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

// "hh:mm:ss" of a count-down's seconds left, never below 00:00:00.
inline std::string CountDownText(float t) {
    const int whole = static_cast<int>(std::floor(std::max(t, 0.0f)));
    return rr::Format("{0:00}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}
