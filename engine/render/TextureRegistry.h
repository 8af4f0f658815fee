#pragma once

#include <cstdint>
#include <vector>

namespace rr {

// A CPU image: width * height * channels bytes, tightly packed, row 0 first in
// memory and sampled at v = 0.
// version grows on every change, so a renderer re-uploads when it differs from
// the one it uploaded.
struct Texture {
    int width, height, channels;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version;
};

// Process-wide table of CPU images that the renderer uploads lazily (on first
// use and when the version changes). Main thread only. Ids start at 1; 0 means
// "no texture" everywhere.
class TextureRegistry {
public:
    // Adds an image (channels 1, 3 or 4); returns its id. Sizes that do not match
    // width * height * channels are a programmer error.
    static std::uint32_t Register(int w, int h, int channels, std::vector<std::uint8_t> pixels);
    // Replaces the whole image (same size); an unknown id logs and returns.
    static void Update(std::uint32_t id, std::vector<std::uint8_t> pixels);
    // Copies a w x h block (same channel count, tightly packed) to (x, y) of the
    // image; the block must lie inside it. Cheaper than Update for glyph atlases.
    static void UpdateRegion(std::uint32_t id, int x, int y, int w, int h, const std::uint8_t* pixels);
    // The image, or nullptr for 0 or an unknown id. The pointer stays valid for the
    // life of the process (images are never removed).
    static const Texture* Get(std::uint32_t id);
};

} // namespace rr
