/*
 * Writes floating-point numbers as the shortest text that reads back to the same value, and parses
 * doubles, with the result types of std::to_chars and std::from_chars. Where the library defines
 * __cpp_lib_to_chars, Shortest and Parse forward to it; otherwise they go through FromPrintf and
 * FromStrtod. On the printf path, Format takes digits from ShortestDigits, lays them out with
 * Scientific and Fixed, and lets Write copy the chosen text.
 */
#include "engine/base/FloatChars.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace rr {

namespace {

// value as d.ddd (digits, no point) and the power of ten of its first digit.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// Tries 1, 2, 3... significant digits until the text reads back as the same Float; max_digits10
// digits are enough for that. The cast back to Float lets 0.1f stop at the single digit 1. The
// value must be finite, since "inf" and "nan" hold no 'e' to split at.
template <class Float>
Digits ShortestDigits(Float value) {
    char text[64];
    for (int precision = 0; precision < std::numeric_limits<Float>::max_digits10; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (static_cast<Float>(std::strtod(text, nullptr)) == value) {
            break;
        }
    }
    Digits out;
    const std::string written(text);
    const std::size_t e = written.find('e');
    for (char c : written.substr(0, e)) {
        // Keeping digits alone drops the decimal separator, whichever one the locale uses.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            out.digits += c;
        }
    }
    out.exponent = std::atoi(written.c_str() + e + 1);
    return out;
}

std::string Scientific(const Digits& value) {
    std::string out(1, value.digits[0]);
    if (value.digits.size() > 1) {
        out += '.' + value.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", value.exponent < 0 ? '-' : '+',
                  std::abs(value.exponent));
    return out + exponent;
}

// A whole number is written with its exact digits, as to_chars does ("%.0f":
// 2^60 ends in 6, not in the zeros its shortest digits would pad with).
std::string Fixed(const Digits& value, double magnitude) {
    // Number of digits before the point: 12345 with exponent 3 has 4 and gives 1234.5; 5 with
    // exponent -3 has -2 and gives 0.005.
    const int whole = value.exponent + 1;
    const int count = static_cast<int>(value.digits.size());
    if (whole <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-whole), '0') + value.digits;
    }
    if (whole >= count) {
        // The largest double has 309 digits before the point, so it fits.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        return text;
    }
    return value.digits.substr(0, static_cast<std::size_t>(whole)) + '.' +
           value.digits.substr(static_cast<std::size_t>(whole));
}

// Copies all or nothing, and adds no terminating zero.
std::to_chars_result Write(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

template <class Float>
std::to_chars_result Format(char* first, char* last, Float value, bool scientificOnly) {
    if (!std::isfinite(value)) {
        return Write(first, last, std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    }
    // signbit also catches -0.0, which a comparison with 0 would miss.
    const std::string sign = std::signbit(value) ? "-" : "";
    const Digits digits = ShortestDigits(std::fabs(value));
    const std::string scientific = Scientific(digits);
    if (scientificOnly) {
        return Write(first, last, sign + scientific);
    }
    const std::string fixed = Fixed(digits, std::fabs(static_cast<double>(value)));
    // A tie goes to fixed: 10000 is as long as 1e+04 and stays, while 100000 is longer than 1e+05
    // and gives way.
    return Write(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

} // namespace

std::to_chars_result FloatChars::FromPrintf(char* first, char* last, double value, bool scientific) {
    return Format(first, last, value, scientific);
}

// Kept apart from the double overload because widening first would write 0.1f as
// 0.10000000149011612.
std::to_chars_result FloatChars::FromPrintf(char* first, char* last, float value, bool scientific) {
    return Format(first, last, value, scientific);
}

std::from_chars_result FloatChars::FromStrtod(const char* first, const char* last, double& value) {
    // from_chars reads no hexadecimal without being asked: "0x1" is a 0.
    std::string text(first, last);
    text = text.substr(0, text.find_first_of("xX"));
    // strtod would skip leading space and accept a plus sign; from_chars takes neither.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would look like a
    // failure here.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // The copy begins at first and was only cut at its tail, so offsets in it hold for the
    // caller's range too.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        // The caller's value stays untouched, though the pointer already stands past the number.
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatChars::Shortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result FloatChars::Shortest(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}

std::to_chars_result FloatChars::Shortest(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}

std::from_chars_result FloatChars::Parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatChars::Shortest(char* first, char* last, double value) {
    return FromPrintf(first, last, value, false);
}

std::to_chars_result FloatChars::Shortest(char* first, char* last, double value, std::chars_format format) {
    return FromPrintf(first, last, value, format == std::chars_format::scientific);
}

std::to_chars_result FloatChars::Shortest(char* first, char* last, float value, std::chars_format format) {
    return FromPrintf(first, last, value, format == std::chars_format::scientific);
}

std::from_chars_result FloatChars::Parse(const char* first, const char* last, double& value) {
    return FromStrtod(first, last, value);
}

#endif

} // namespace rr
