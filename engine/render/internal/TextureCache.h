#pragma once

#include "engine/render/internal/Gl.h"

#include <cstdint>
#include <unordered_map>

namespace rr {

// GPU copies of TextureRegistry images, uploaded on first use and again
// whenever the image's version changes. Needs the GL context current for its
// whole life.
class TextureCache {
public:
    TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Binds the texture of a registry id to unit 0. An unknown id binds a
    // white texel (so a missing sprite shows its colour) and logs once.
    void Bind(std::uint32_t id);

private:
    struct Entry {
        GLuint texture = 0;
        std::uint64_t version = 0;
    };

    GLuint mWhite = 0;
    std::unordered_map<std::uint32_t, Entry> mEntries;
};

} // namespace rr
