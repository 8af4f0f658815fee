/*
 * Turns a code point and a bucket size into a cached bitmap in a single-channel texture. GetGlyph
 * looks the pair up in mGlyphs and on a miss runs Rasterise, which draws the bitmap on the CPU,
 * gets a rectangle from Allocate and uploads it through TextureRegistry. When no shelf has room,
 * Grow or Reset replaces the texture first, so mTexture, mHeight, mShelves and the cached uvs must
 * stay in step. A null mInfo selects the built-in boxes.
 */
#include "engine/render/FontAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace rr {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kFirstHeight = 256;
constexpr int kMaxHeight = 2048;
constexpr int kPadding = 1; // empty texels around each glyph so linear filtering does not bleed
constexpr int kMinBucket = 4;
constexpr int kMaxBucket = 256;

// The bucket fills the high 32 bits and the code point the low 32, so two pairs cannot collide:
// 'A' (65) at bucket 16 gives 16 * 2^32 + 65.
std::uint64_t Key(char32_t codepoint, int bucket) {
    return (static_cast<std::uint64_t>(bucket) << 32) | static_cast<std::uint64_t>(codepoint);
}

bool IsBlank(char32_t codepoint) {
    return codepoint == U' ' || codepoint == U'\t' || codepoint == 0x00A0 || codepoint == U'\n';
}

} // namespace

FontAtlas::FontAtlas(const std::string& path) : mPath(path) {
    mWidth = kAtlasWidth;
    mHeight = kFirstHeight;
    // Registered before the font is opened, because the fallback boxes need a texture too.
    mTexture = TextureRegistry::Register(mWidth, mHeight, 1,
                                         std::vector<std::uint8_t>(std::size_t(mWidth) * mHeight, 0));
    mShelves.clear();

    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file) {
        Log::Warning("FontAtlas: cannot open font '" + path + "'; text is drawn as boxes");
        return;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto data = std::make_unique<unsigned char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    auto info = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(data.get(), 0);
    if (bytes.empty() || offset < 0 || !stbtt_InitFont(info.get(), data.get(), offset)) {
        Log::Warning("FontAtlas: '" + path + "' is not a TrueType font; text is drawn as boxes");
        return;
    }
    // stbtt_fontinfo points into the font bytes instead of copying them, so mFontData must live as
    // long as mInfo. Moving the pointer leaves the bytes where they are.
    mFontData = std::move(data);
    mInfo = std::move(info);
}

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::FindFontFile(FontFace face) {
    // Indexed by the FontFace value, so the rows must keep the order of the enumerators. Within a
    // row the first existing file wins.
    static const std::array<std::vector<const char*>, 3> kPlaces = {{
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
         "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf",
         "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"},
    }};
    // With an error_code, is_regular_file returns false on a failure instead of throwing, and the
    // search goes on.
    std::error_code error;
    for (const char* place : kPlaces[static_cast<std::size_t>(face)])
        if (std::filesystem::is_regular_file(place, error))
            return place;
    return "";
}

FontAtlas& FontAtlas::Get(FontFace face) {
    static std::array<std::unique_ptr<FontAtlas>, 3> sAtlases;
    auto& atlas = sAtlases[static_cast<std::size_t>(face)];
    // An atlas is kept even when no file was found, so the search and this warning run once per
    // face.
    if (!atlas) {
        std::string path = FindFontFile(face);
        if (path.empty()) {
            static const char* kNames[] = {"regular (fonts-dejavu-core)", "bold (fonts-dejavu-core)",
                                           "icon (fonts-font-awesome)"};
            Log::Warning(std::string("FontAtlas: no ") + kNames[static_cast<std::size_t>(face)] +
                         " font installed; run scripts/setup");
        }
        atlas = std::make_unique<FontAtlas>(path);
    }
    return *atlas;
}

int FontAtlas::SizeBucket(float pixelSize) {
    // Written as a negation so that NaN also lands in the smallest bucket.
    if (!(pixelSize > kMinBucket))
        return kMinBucket;
    // Examples: 45.3 has step 2, and 22.65 rounds to 23, giving 46; 300 has step 8 and gives 304,
    // which the clamp cuts to 256.
    const int step = pixelSize <= 32 ? 1 : pixelSize <= 64 ? 2 : pixelSize <= 128 ? 4 : 8;
    const int bucket = static_cast<int>(std::lround(pixelSize / step)) * step;
    return std::clamp(bucket, kMinBucket, kMaxBucket);
}

// Pixels per font unit, with the em square mapped to the bucket: 2048 units per em at bucket 32
// give 1/64.
float FontAtlas::ScaleFor(int bucket) const {
    return mInfo ? stbtt_ScaleForMappingEmToPixels(mInfo.get(), static_cast<float>(bucket)) : 0.0f;
}

bool FontAtlas::HasGlyph(char32_t codepoint) const {
    // Index 0 is the font's missing-glyph shape, so it does not count as a real glyph.
    return mInfo && stbtt_FindGlyphIndex(mInfo.get(), static_cast<int>(codepoint)) != 0;
}

float FontAtlas::Kerning(char32_t left, char32_t right, int bucket) const {
    if (!mInfo)
        return 0;
    return ScaleFor(bucket) * static_cast<float>(stbtt_GetCodepointKernAdvance(
                                  mInfo.get(), static_cast<int>(left), static_cast<int>(right)));
}

FontMetrics FontAtlas::Metrics(int bucket) const {
    const float size = static_cast<float>(bucket);
    if (!mInfo)
        return {0.8f * size, -0.2f * size, 1.2f * size};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(mInfo.get(), &ascent, &descent, &gap);
    const float scale = ScaleFor(bucket);
    // The font's descent is negative, so subtracting it adds to the line height: 1900, -500 and a
    // gap of 0 make 2400 units.
    return {scale * static_cast<float>(ascent), scale * static_cast<float>(descent),
            scale * static_cast<float>(ascent - descent + gap)};
}

const Glyph& FontAtlas::GetGlyph(char32_t codepoint, int bucket) {
    // Clamped before the key is built, so out-of-range sizes share the entry of the nearest limit.
    bucket = std::clamp(bucket, kMinBucket, kMaxBucket);
    const std::uint64_t key = Key(codepoint, bucket);
    if (auto found = mGlyphs.find(key); found != mGlyphs.end())
        return found->second.glyph;
    // Must finish before the emplace: it may clear mGlyphs through Reset. Glyphs that got no
    // bitmap are cached as well, so they are not tried again.
    Slot slot = Rasterise(codepoint, bucket);
    return mGlyphs.emplace(key, slot).first->second.glyph;
}

FontAtlas::Slot FontAtlas::Rasterise(char32_t codepoint, int bucket) {
    Slot slot;
    const float size = static_cast<float>(bucket);
    std::vector<std::uint8_t> bitmap;
    int w = 0, h = 0;

    if (mInfo) {
        const int index = stbtt_FindGlyphIndex(mInfo.get(), static_cast<int>(codepoint));
        const float scale = ScaleFor(bucket);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(mInfo.get(), index, &advance, &bearing);
        slot.glyph.advance = scale * static_cast<float>(advance);
        slot.glyph.present = index != 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // For a blank the box stays all zero, which makes w and h zero and skips the bitmap and
        // the atlas space.
        if (!IsBlank(codepoint))
            stbtt_GetGlyphBitmapBox(mInfo.get(), index, scale, scale, &x0, &y0, &x1, &y1);
        w = x1 - x0;
        h = y1 - y0;
        // stb's boxes are y-down with the top at y0; ours are y-up from the baseline.
        slot.glyph.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
        if (w > 0 && h > 0) {
            bitmap.assign(std::size_t(w) * h, 0);
            stbtt_MakeGlyphBitmap(mInfo.get(), bitmap.data(), w, h, w, scale, scale, index);
        }
    } else {
        // Built-in stand-in: a hollow box per visible character, blanks stay blank.
        slot.glyph.advance = IsBlank(codepoint) ? 0.3f * size : 0.6f * size;
        slot.glyph.present = false;
        if (!IsBlank(codepoint)) {
            // At bucket 64 the box is 28 by 41 with a border of 4. At bucket 4 the width 1.8 would
            // truncate to 1, so the minimum of 2 applies.
            w = std::max(2, static_cast<int>(0.45f * size));
            h = std::max(2, static_cast<int>(0.65f * size));
            const int border = std::max(1, bucket / 16);
            bitmap.assign(std::size_t(w) * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (x < border || y < border || x >= w - border || y >= h - border)
                        bitmap[std::size_t(y) * w + x] = 255;
            slot.glyph.offset = {std::round(0.08f * size), 0.0f};
        }
    }

    slot.glyph.texture = mTexture;
    if (w <= 0 || h <= 0)
        return slot;
    // Compared with kMaxHeight, not mHeight, since the atlas can still grow. Without this test an
    // oversized glyph would replace the texture for nothing.
    if (w + 2 * kPadding > mWidth || h + 2 * kPadding > kMaxHeight) {
        Log::Warning("FontAtlas: glyph of '" + mPath + "' at " + std::to_string(bucket) +
                     " px does not fit the atlas; skipped");
        return slot;
    }
    int x = 0, y = 0;
    // Both ways of making room change mTexture, and Grow also changes mHeight, so the upload and
    // the uvs have to come after this block.
    if (!Allocate(w + 2 * kPadding, h + 2 * kPadding, x, y)) {
        if (mHeight < kMaxHeight)
            Grow();
        else
            Reset();
        [[maybe_unused]] const bool placed = Allocate(w + 2 * kPadding, h + 2 * kPadding, x, y);
        if (!placed)
            return slot;
    }
    // The slot holds the rectangle without its padding: a 10 by 12 glyph reserves 12 by 14 and
    // starts one texel in.
    slot.x = x + kPadding;
    slot.y = y + kPadding;
    slot.w = w;
    slot.h = h;
    TextureRegistry::UpdateRegion(mTexture, slot.x, slot.y, w, h, bitmap.data());
    slot.glyph.size = {static_cast<float>(w), static_cast<float>(h)};
    slot.glyph.texture = mTexture;
    // Atlas rows run top-down like the bitmap, so the glyph's bottom is the higher v.
    slot.glyph.uvMin = {static_cast<float>(slot.x) / mWidth, static_cast<float>(slot.y + h) / mHeight};
    slot.glyph.uvMax = {static_cast<float>(slot.x + w) / mWidth, static_cast<float>(slot.y) / mHeight};
    return slot;
}

bool FontAtlas::Allocate(int w, int h, int& outX, int& outY) {
    // First shelf that is tall enough (and not much taller) with room left.
    for (Shelf& shelf : mShelves) {
        // A shelf of height 20 takes heights 15 to 20; 14 fails (56 < 60), so small glyphs do not
        // waste tall shelves.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= mWidth) {
            outX = shelf.x;
            outY = shelf.y;
            shelf.x += w;
            return true;
        }
    }
    // Shelves are stacked without gaps, so the last one ends where free space begins. A failed
    // call changes nothing and can be repeated after Grow or Reset.
    const int top = mShelves.empty() ? 0 : mShelves.back().y + mShelves.back().height;
    if (top + h > mHeight || w > mWidth)
        return false;
    // The new shelf's x starts at w because this glyph takes its left end.
    mShelves.push_back({top, h, w});
    outX = 0;
    outY = top;
    return true;
}

void FontAtlas::Grow() {
    const Texture* old = TextureRegistry::Get(mTexture);
    const int newHeight = std::min(mHeight * 2, kMaxHeight);
    std::vector<std::uint8_t> pixels(std::size_t(mWidth) * newHeight, 0);
    // The width is unchanged, so the old rows copy over as the first rows and the shelves and
    // pixel rectangles stay valid.
    if (old)
        std::copy(old->pixels.begin(), old->pixels.end(), pixels.begin());
    mHeight = newHeight;
    mTexture = TextureRegistry::Register(mWidth, mHeight, 1, std::move(pixels));
    // v is divided by the height, so row 100 moves from 100/256 to 100/512.
    RefreshUvs();
}

void FontAtlas::Reset() {
    Log::Warning("FontAtlas: atlas of '" + mPath + "' is full; starting it over");
    // Glyphs and shelves are dropped together, as new glyphs will reuse the same positions. The
    // height stays as it is.
    mGlyphs.clear();
    mShelves.clear();
    mTexture = TextureRegistry::Register(mWidth, mHeight, 1,
                                         std::vector<std::uint8_t>(std::size_t(mWidth) * mHeight, 0));
}

void FontAtlas::RefreshUvs() {
    for (auto& [key, slot] : mGlyphs) {
        slot.glyph.texture = mTexture;
        // Slots without a bitmap have no uvs to rescale; they only needed the new texture id.
        if (slot.w == 0)
            continue;
        slot.glyph.uvMin = {static_cast<float>(slot.x) / mWidth,
                            static_cast<float>(slot.y + slot.h) / mHeight};
        slot.glyph.uvMax = {static_cast<float>(slot.x + slot.w) / mWidth,
                            static_cast<float>(slot.y) / mHeight};
    }
}

} // namespace rr
