#pragma once

#include "game/traffic/CarLengths.h"

// The game's figures the bot plans with, in local units (the level's scale
// multiplies them): car speed, trigger half-width (the lengths are the
// game's own CarLengths), pedestrian half-size and walking speed.
inline constexpr double kCarSpeed = 12.0;
inline constexpr double kCarHalfWidth = 0.5 * CarLengths::kWidth;
inline constexpr double kPedestrianHalf = 0.25;
inline constexpr double kPedestrianSpeed = 3.0;
inline constexpr double kFramesPerSecond = 60.0;
