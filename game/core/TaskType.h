#pragma once

#include <array>
#include <string_view>

// The game events the task board and the task panel count. Saved by value
// ("TASK" + pos) and by name (the per-type keys): never renumber or rename.
enum class TaskType : int {
    NONE = 0, // an empty board position
    CARS_BUMP = 1,
    FREE_CARS = 2,
    OBS_BUMP = 3,
    LEVEL = 4,
    COINS = 5, // counts the coins paid, not the payments
};

inline constexpr int kTaskTypeCount = 6;

// The names as the saved keys and the task table spell them, by value.
inline constexpr std::array<std::string_view, kTaskTypeCount> kTaskTypeNames = {
    "NONE", "CARS_BUMP", "FREE_CARS", "OBS_BUMP", "LEVEL", "COINS"};

inline constexpr std::string_view TaskTypeName(TaskType type) {
    return kTaskTypeNames[static_cast<std::size_t>(type)];
}
