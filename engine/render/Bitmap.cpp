/*
 * Moves RGBA8 pictures between memory and PNG files and looks up single pixels. Reading and
 * writing both keep the top-down row order, so only the pixel lookup flips y.
 */
#include "engine/render/Bitmap.h"

#include <cassert>

// The implementations of both stb headers live in this one file of the engine.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rr {

glm::u8vec4 Bitmap::PixelAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height &&
           "Bitmap::PixelAt: the point must lie inside the image");
    // Row 0 is the top: with height 4, y = 0 gives row 3, the last one stored.
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    const std::uint8_t* pixel = rgba.data() + (row * static_cast<std::size_t>(width) + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool Bitmap::WritePng(const std::filesystem::path& file, std::string& outError) const {
    // stb gets a bare pointer and trusts the dimensions, so a buffer of any other size is refused
    // before it could be read past its end.
    if (Empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        outError = "cannot write " + file.string() + ": the image is empty";
        return false;
    }
    if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        outError = "cannot write " + file.string() + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

Bitmap Bitmap::ReadPng(const std::filesystem::path& file, std::string& outError) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand to RGBA; channels receives the file's own count and plays no
    // part in the size below.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        outError = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return {};
    }
    Bitmap image;
    image.width = width;
    image.height = height;
    // Copied because stb owns its buffer, which is released next.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace rr
