/*
 * Keeps CPU images in one process-wide table and hands them out by number. An id is the image's
 * position plus one, and entries are only appended, so an id keeps meaning the same image. Update,
 * UpdateRegion and Get all resolve ids through Find. Both update paths change the pixels first and
 * then raise the version, which tells a holder of a Get pointer that the content is new.
 */
#include "engine/render/TextureRegistry.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <string>

namespace rr {

namespace {

// unique_ptr keeps each Texture at a fixed address while the table grows, so
// pointers handed out by Get stay valid.
std::vector<std::unique_ptr<Texture>>& Table() {
    static std::vector<std::unique_ptr<Texture>> sTable;
    return sTable;
}

Texture* Find(std::uint32_t id) {
    auto& table = Table();
    // With three images, ids 1 to 3 map to slots 0 to 2, while 0 and 4 give nullptr. Without the
    // zero test, id - 1 would wrap to a huge index.
    if (id == 0 || id > table.size())
        return nullptr;
    return table[id - 1].get();
}

} // namespace

std::uint32_t TextureRegistry::Register(int w, int h, int channels, std::vector<std::uint8_t> pixels) {
    assert(w > 0 && h > 0 && (channels == 1 || channels == 3 || channels == 4) &&
           "TextureRegistry::Register: width and height must be positive and channels 1, 3 or 4");
    assert(pixels.size() == static_cast<std::size_t>(w) * h * channels &&
           "TextureRegistry::Register: pixels must hold exactly w * h * channels bytes");
    auto& table = Table();
    table.push_back(std::make_unique<Texture>(Texture{w, h, channels, std::move(pixels), 1}));
    // The size after the push is the new slot plus one: the first image gets id 1.
    return static_cast<std::uint32_t>(table.size());
}

void TextureRegistry::Update(std::uint32_t id, std::vector<std::uint8_t> pixels) {
    Texture* texture = Find(id);
    if (!texture) {
        Log::Warning("TextureRegistry::Update: no texture with id " + std::to_string(id));
        return;
    }
    assert(pixels.size() == texture->pixels.size() &&
           "TextureRegistry::Update: the new pixels must have the size of the registered image");
    texture->pixels = std::move(pixels);
    ++texture->version;
}

void TextureRegistry::UpdateRegion(std::uint32_t id, int x, int y, int w, int h, const std::uint8_t* pixels) {
    Texture* texture = Find(id);
    if (!texture) {
        Log::Warning("TextureRegistry::UpdateRegion: no texture with id " + std::to_string(id));
        return;
    }
    assert(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= texture->width && y + h <= texture->height &&
           "TextureRegistry::UpdateRegion: the block must lie inside the image");
    const std::size_t rowBytes = static_cast<std::size_t>(w) * texture->channels;
    for (int row = 0; row < h; ++row) {
        // Rows are spaced by the image's width here but by the block's in the source. In an 8
        // pixel wide, one-channel image, row 1 of a block at (2, 3) starts at byte (3 + 1) * 8 + 2
        // = 34.
        std::uint8_t* dst = texture->pixels.data() +
                            (static_cast<std::size_t>(y + row) * texture->width + x) * texture->channels;
        std::memcpy(dst, pixels + row * rowBytes, rowBytes);
    }
    ++texture->version;
}

const Texture* TextureRegistry::Get(std::uint32_t id) {
    return Find(id);
}

} // namespace rr
