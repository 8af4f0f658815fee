#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rr {

// Decodes one code point of UTF-8 starting at text[index] and moves index past
// it. Malformed input (a stray continuation byte, a truncated or overlong
// sequence, a surrogate, a value past U+10FFFF) yields U+FFFD and skips one
// byte, so decoding always makes progress. index must be < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

// The whole string decoded, malformed bytes as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace rr
