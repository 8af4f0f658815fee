#pragma once

#include <string>
#include <string_view>

namespace sdk {

// A key or id as it may appear in the log: its first four characters and its
// length ("Ab3d… (22 characters)"); a key of eight characters or fewer shows
// none of them.
std::string MaskedKey(std::string_view key);

} // namespace sdk
