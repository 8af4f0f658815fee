#pragma once

// How many skins of each kind the game has; every id from 0 to the count
// minus one exists in the catalogue, and the saved state accepts no other.
namespace SkinCounts {

inline constexpr int kCar = 14;
inline constexpr int kMan = 9;
inline constexpr int kEnvi = 8;
inline constexpr int kTrail = 14;

} // namespace SkinCounts
