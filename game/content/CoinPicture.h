#pragma once

#include <cstdint>
#include <vector>

// The coin as a picture (the HUD draws its coin from shapes; a prize card
// shows an image): a gold disc with a darker rim and a raised inner ring.
namespace CoinPicture {

inline constexpr int kSize = 64;

// kSize × kSize RGBA, transparent outside the disc.
std::vector<std::uint8_t> Pixels();
// Pixels as a texture, registered on the first call; the same id after.
std::uint32_t Texture();

} // namespace CoinPicture
