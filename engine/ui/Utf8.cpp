/*
 * Decodes UTF-8 strictly, one code point per call. The lead byte gives the length and the top
 * bits, continuation bytes add six bits each, and the result is range-checked before index moves
 * past the whole sequence.
 */
#include "engine/ui/Utf8.h"

#include <cassert>

namespace rr {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    assert(index < text.size() && "DecodeUtf8: index must point inside the text");
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(text[at]);
    };
    const unsigned char lead = byte(index);
    int length = 0;
    char32_t codepoint = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codepoint = lead & 0x07;
    } else {
        ++index;
        return kReplacement;
    }
    // Checked before the continuation bytes are read, so the loop below never reads past the end
    // of text.
    if (index + length > text.size()) {
        ++index;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(index + i);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is decoded on its own:
            // C3 41 gives U+FFFD, then 'A'.
            ++index;
            return kReplacement;
        }
        // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes: C0 80 decodes to 0, below
    // 0x80, and is rejected as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codepoint < kSmallest[length] || codepoint > 0x10FFFF ||
        (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        ++index;
        return kReplacement;
    }
    index += length;
    return codepoint;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size();)
        decoded.push_back(DecodeUtf8(text, index));
    return decoded;
}

} // namespace rr
