#pragma once

// Composite formatting in the notation the game's strings are written in:
// "Level {0}", "{0:00}:{1:00}", "x{0:0.0}".
//
// - An item is {index[,alignment][:format]}; {{ and }} are literal braces.
//   Alignment pads with spaces to at least that width, on the left when
//   positive, on the right when negative.
// - Formats are the custom digit patterns: '0' is a digit always written, '#'
//   one written only when significant, one optional '.': "00" pads a whole
//   number to at least two digits and never truncates (5 -> "05", 100 -> "100",
//   -5 -> "-05"); "0.0" / "0.00" write that many decimals. A value is rounded
//   half away from zero on its shortest decimal text (the digits that read back
//   as the same float or double, i.e. the digits the author wrote), so 2.675
//   gives "2.68" and 0.45f gives "0.5" with "0.0". A value that rounds to zero
//   has no minus sign. Strings ignore the format, as in .NET.
// - No format: whole numbers in full; floating point in the shortest text that
//   reads back as the same value, in E notation when the exponent is below -4
//   or at least 15 (7 for a float), as .NET writes it ("1E+15"); bool as
//   "True" / "False".
// - A bad item (index out of range, unknown format, unclosed brace) is written
//   unchanged and logs a warning naming the pattern; a stray '}' likewise.
//   Never throws.
// Callable from any thread, except that warnings go to the main-thread Log.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace rr {

// One argument of Format: a whole number, a float, a double or text. Text is
// viewed, not copied, so a FormatArg must not outlive what it was made from;
// Format builds them for the length of one call.
class FormatArg {
public:
    using Value = std::variant<int64_t, double, float, std::string_view>;

    template <std::integral T>
    FormatArg(T value) : mValue(static_cast<int64_t>(value)) {}
    FormatArg(bool value) : mValue(std::string_view(value ? "True" : "False")) {}
    // A char would print as a number; pass a string, or cast to int to mean that.
    FormatArg(char) = delete;
    FormatArg(float value) : mValue(value) {}
    FormatArg(double value) : mValue(value) {}
    FormatArg(std::string_view value) : mValue(value) {}
    FormatArg(const char* value) : mValue(std::string_view(value)) {}
    FormatArg(const std::string& value) : mValue(std::string_view(value)) {}

    const Value& Get() const { return mValue; }

private:
    Value mValue;
};

// Formats pattern with args (see the note at the top).
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

// Formats pattern with args (see the note at the top), e.g.
// Format("{0:00}:{1:00}", minutes, seconds).
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, {});
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatArgs(pattern, list);
    }
}

// value written with at least `digits` digits, zero padded, sign in front:
// PadNumber(-5, 2) == "-05". digits <= 1 writes the plain number.
std::string PadNumber(int64_t value, int digits);

} // namespace rr
