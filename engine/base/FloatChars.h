#pragma once

#include <charconv>
#include <string_view>

namespace rr {

// std::to_chars and std::from_chars for floating point, through the standard
// library where it has them; the browser build's libc++ has only the integer
// forms, and there the same answers are made with the C library: the
// shortest digits that read back as the same value (found by widening
// printf's precision), laid out as to_chars lays them out.
class FloatChars {
public:
    // As std::to_chars(first, last, value) (the shorter of fixed and
    // scientific) and std::to_chars(first, last, value, format) for
    // std::chars_format::scientific.
    static std::to_chars_result Shortest(char* first, char* last, double value);
    static std::to_chars_result Shortest(char* first, char* last, double value, std::chars_format format);
    static std::to_chars_result Shortest(char* first, char* last, float value, std::chars_format format);
    // As std::from_chars(first, last, value): no leading blank or plus sign.
    static std::from_chars_result Parse(const char* first, const char* last, double& value);

    // The C library's forms, which the functions above are where the
    // standard library lacks its own (compiled everywhere, so that tests can
    // hold them to the standard library's answers).
    static std::to_chars_result FromPrintf(char* first, char* last, double value, bool scientific);
    static std::to_chars_result FromPrintf(char* first, char* last, float value, bool scientific);
    static std::from_chars_result FromStrtod(const char* first, const char* last, double& value);
};

} // namespace rr
