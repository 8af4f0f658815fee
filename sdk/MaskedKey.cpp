/*
 * Builds a key's log text, revealing a prefix only when more than half the key stays hidden.
 */
#include "sdk/MaskedKey.h"

namespace sdk {

std::string MaskedKey(std::string_view key) {
    constexpr std::size_t kShown = 4;
    constexpr std::size_t kShortest = 2 * kShown;
    const std::string_view shown = key.size() > kShortest ? key.substr(0, kShown) : std::string_view();
    return std::string(shown) + "\u2026 (" + std::to_string(key.size()) + " characters)";
}

} // namespace sdk
