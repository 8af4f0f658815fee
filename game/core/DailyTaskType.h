#pragma once

#include <array>
#include <string_view>

// The game events the daily tasks count. Saved by value ("DAILYTASK" + pos)
// and by name (the per-type keys): never renumber or rename.
enum class DailyTaskType : int {
    NONE = 0, // a position whose task is done for the day
    CARS_BUMP = 1,
    FREE_LONG_CARS = 2, // a long car counted out at the barrier
    HIT_PEOPLE = 3,
    OBS_BUMP = 4,
    LEVEL = 5,
    CHALLENGE = 6,
    COINS = 7, // counts the coins paid, not the payments
};

inline constexpr int kDailyTaskTypeCount = 8;

// The names as the saved keys spell them, by value.
inline constexpr std::array<std::string_view, kDailyTaskTypeCount> kDailyTaskTypeNames = {
    "NONE", "CARS_BUMP", "FREE_LONG_CARS", "HIT_PEOPLE", "OBS_BUMP", "LEVEL", "CHALLENGE", "COINS"};

inline constexpr std::string_view DailyTaskTypeName(DailyTaskType type) {
    return kDailyTaskTypeNames[static_cast<std::size_t>(type)];
}
