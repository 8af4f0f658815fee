#pragma once

#include <array>

// The game's figures the bot plans with, in local units (the level's scale
// multiplies them): car speed, trigger half-width and lengths, pedestrian
// half-size and walking speed.
inline constexpr double kCarSpeed = 12.0;
inline constexpr double kCarHalfWidth = 0.45;
inline constexpr std::array<double, 3> kCarLengths = {1.7, 2.2, 3.0};
inline constexpr double kPedestrianHalf = 0.25;
inline constexpr double kPedestrianSpeed = 3.0;
inline constexpr double kFramesPerSecond = 60.0;
