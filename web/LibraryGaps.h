#pragma once

// Read before every file of the browser build (the compiler's -include): the
// C++20 pieces its libc++ lacks that the game uses, made from the compiler's
// own built-ins, so that the sources stay as the desktop compiles them.

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
