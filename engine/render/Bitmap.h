#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace rr {

// An RGBA8 picture in CPU memory, rows from the top of the picture down
// (as a PNG stores them). Frames read back from the renderer come as this.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at x from the left and y from the BOTTOM (screen coordinates,
    // as cameras and the overlay count them); x, y must lie inside.
    glm::u8vec4 PixelAt(int x, int y) const;

    // Writes a PNG; on failure returns false with a one-line reason naming the file.
    bool WritePng(const std::filesystem::path& file, std::string& outError) const;
    // Reads a PNG (any channel count becomes RGBA); an empty Bitmap with a reason on failure.
    static Bitmap ReadPng(const std::filesystem::path& file, std::string& outError);
};

} // namespace rr
