#include "engine/render/internal/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/TextureRegistry.h"

#include <string>

namespace rr {
namespace {

GLenum FormatOf(int channels) {
    switch (channels) {
    case 1:
        return GL_RED;
    case 3:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

GLenum InternalFormatOf(int channels) {
    switch (channels) {
    case 1:
        return GL_R8;
    case 3:
        return GL_RGB8;
    default:
        return GL_RGBA8;
    }
}

// Linear, clamped: the sampling of the bound texture.
void SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

TextureCache::TextureCache() {
    glGenTextures(1, &mWhite);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Sampled like every other colour texture: a software rasteriser compiles
    // a shader variant per sampler state, and one texel looks the same filtered.
    SetSampling();
}

TextureCache::~TextureCache() {
    for (auto& [id, entry] : mEntries) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteTextures(1, &mWhite);
}

void TextureCache::Bind(std::uint32_t id) {
    glActiveTexture(GL_TEXTURE0);
    const Texture* image = TextureRegistry::Get(id);
    if (image == nullptr) {
        const auto [it, first] = mEntries.try_emplace(id);
        if (first) {
            Log::Warning("Renderer: no texture with id " + std::to_string(id) + "; drawing it plain");
        }
        glBindTexture(GL_TEXTURE_2D, it->second.texture != 0 ? it->second.texture : mWhite);
        return;
    }
    Entry& entry = mEntries[id];
    if (entry.texture == 0) {
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        SetSampling();
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
    }
    if (entry.version != image->version) {
        // Rows are tightly packed whatever the channel count.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormatOf(image->channels)), image->width,
                     image->height, 0, FormatOf(image->channels), GL_UNSIGNED_BYTE, image->pixels.data());
#ifdef GL_TEXTURE_SWIZZLE_RGBA
        if (image->channels == 1) {
            // Grey for a material, and .r still the coverage the overlay reads.
            const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
#endif
        entry.version = image->version;
    }
}

} // namespace rr
