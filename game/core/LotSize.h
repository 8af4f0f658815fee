#pragma once

#include <array>
#include <string_view>

// The seven lot sizes a level may use. A name reads "COLUMNSxROWS": columns
// run along the level's x axis, rows along its z axis, one cell per local
// unit. The class index is the environment catalogue's lot-size class.
struct LotSize {
    std::string_view name;
    int columns = 0;
    int rows = 0;
    int envClass = 0;
};

inline constexpr std::array<LotSize, 7> kLotSizes{{
    {"3x3", 3, 3, 0},
    {"3x5", 3, 5, 1},
    {"4x4", 4, 4, 2},
    {"4x8", 4, 8, 3},
    {"5x6", 5, 6, 4},
    {"9x9", 9, 9, 5},
    {"15x25", 15, 25, 6},
}};

// The lot size of that exact name (case-sensitive), or nullptr.
inline const LotSize* FindLotSize(std::string_view name) {
    for (const LotSize& size : kLotSizes) {
        if (size.name == name) {
            return &size;
        }
    }
    return nullptr;
}
