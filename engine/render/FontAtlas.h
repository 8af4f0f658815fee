#pragma once

// Glyph atlas over a TrueType font, rasterised on demand.
//
// Text must stay crisp however the canvas is scaled, so glyphs are rasterised at
// the pixel size they are drawn at on screen, not at a canvas size. Sizes are
// grouped into buckets (every pixel up to 32, then coarser steps) so that a text
// growing in a pop-in animation does not rasterise a new set of glyphs every
// frame; a layout scales the bucket's metrics by the small remaining factor.
//
// All glyphs of one font live in one single-channel texture of TextureRegistry.
// Glyphs are packed on shelves; when the texture is full it is replaced by a
// taller one, and past the largest size the cache starts over in a fresh one.
// Either way the texture gets a new id and the old one is left as it was, so a
// Glyph copied before (it names its texture) still draws right: layouts built
// earlier in the same frame never show garbage. The atlas never shrinks.
//
// A missing font file logs one line and falls back to built-in hollow boxes with
// plausible metrics, so layout, hit areas and tests still work. Everything here
// is CPU data: it works without a GL context. Main thread only.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace rr {

// The fonts the game uses; each is found on disk at run time.
enum class FontFace { Regular, Bold, Icons };

// One rasterised glyph, in pixels of its size bucket, y up from the baseline.
struct Glyph {
    float advance = 0;         // pen movement after the glyph
    glm::vec2 offset{0};       // from the pen on the baseline to the bitmap's bottom-left
    glm::vec2 size{0};         // bitmap size; zero for blanks such as space
    glm::vec2 uvMin{0};        // texture coordinates of the bitmap's bottom-left
    glm::vec2 uvMax{0};        // and of its top-right
    std::uint32_t texture = 0; // the texture the uvs refer to (kept valid by the atlas)
    bool present = false;      // false when the font lacks it (a box is drawn)
};

// Vertical metrics in pixels at a size: ascent above the baseline (positive),
// descent below it (negative), and the distance from one baseline to the next.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
};

class FontAtlas {
public:
    // Loads the TTF at path; a missing or unreadable file logs one line and
    // leaves the atlas on its built-in boxes.
    explicit FontAtlas(const std::string& path);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The shared atlas of a face, created on first use from the packaged fonts.
    static FontAtlas& Get(FontFace face);
    // The path Get(face) loads, or "" when none of the known places has it.
    static std::string FindFontFile(FontFace face);

    // The bucket a pixel size is rasterised at (at least 4, at most 256).
    static int SizeBucket(float pixelSize);

    bool Loaded() const { return mFontData != nullptr; }
    const std::string& Path() const { return mPath; }
    // The texture new glyphs go to; it changes when the atlas grows (Glyph::texture
    // is the one to draw a fetched glyph with).
    std::uint32_t TextureId() const { return mTexture; }

    // The glyph of a code point at a bucket size (see SizeBucket), rasterised on
    // first request. The reference stays valid until the next GetGlyph call.
    const Glyph& GetGlyph(char32_t codepoint, int bucket);
    // Whether the font has a real glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;
    // Extra pen movement between two code points at a bucket size (usually <= 0).
    float Kerning(char32_t left, char32_t right, int bucket) const;
    FontMetrics Metrics(int bucket) const;

    // Glyphs rasterised so far, over all sizes; for tests and statistics.
    std::size_t CachedGlyphCount() const { return mGlyphs.size(); }

private:
    struct Slot {
        Glyph glyph;
        int x = 0, y = 0, w = 0, h = 0; // pixel rect in the atlas
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };

    float ScaleFor(int bucket) const;
    Slot Rasterise(char32_t codepoint, int bucket);
    bool Allocate(int w, int h, int& outX, int& outY);
    void Grow();
    void Reset();
    void RefreshUvs();

    std::string mPath;
    std::unique_ptr<unsigned char[]> mFontData;
    std::unique_ptr<stbtt_fontinfo> mInfo;
    std::unordered_map<std::uint64_t, Slot> mGlyphs; // key: bucket << 32 | codepoint
    std::vector<Shelf> mShelves;
    int mWidth = 0, mHeight = 0;
    std::uint32_t mTexture = 0;
};

} // namespace rr
