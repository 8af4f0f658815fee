/*
 * Fills "{index,alignment:spec}" items in a pattern from a list of arguments and pads whole
 * numbers. FormatArgs splits the pattern into text and items; FormatItem parses an item, has
 * FormatValue turn the argument into text, then aligns it. Numbers with a spec become a Decimal, a
 * digit string with a point position, which WithPattern rounds and lays out, so no binary
 * arithmetic touches the digits. A bad item yields nullopt on the way up, and FormatArgs then logs
 * a warning and copies the item unchanged into the output.
 */
#include "engine/base/TextFormat.h"

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace rr {
namespace {

// Widest alignment accepted; anything wider is surely a typo, not a layout.
constexpr int kMaxAlignment = 1000;

// A magnitude as decimal digits: value = 0.d1d2...dn x 10^pointPos, i.e. the
// first pointPos digits are the whole part. digits has no leading zeros
// except for the value zero ("0").
struct Decimal {
    // May be set on a zero, from -0.0 or after rounding; WithPattern and General leave out the
    // minus then.
    bool negative = false;
    // 12.5 is "125" with pointPos 2, and 0.05 is "5" with pointPos -1.
    std::string digits;
    int pointPos = 0;
};

Decimal FromInteger(int64_t value) {
    Decimal out;
    out.negative = value < 0;
    // Through uint64 so that INT64_MIN has a magnitude.
    const uint64_t magnitude = out.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    out.digits = std::to_string(magnitude);
    out.pointPos = static_cast<int>(out.digits.size());
    return out;
}

// The shortest digits that read back as the same value (to_chars's
// round-trip guarantee), taken from its scientific form "d.ddde+XX".
template <class Float>
Decimal FromFloating(Float value) {
    // The value must be finite, since "inf" and "nan" have no exponent to split at; both callers
    // sort those out first.
    Decimal out;
    out.negative = std::signbit(value);
    char text[64];
    const auto result =
        FloatChars::Shortest(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const std::string_view view(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t e = view.find('e');
    for (char c : view.substr(0, e)) {
        if (c != '.') {
            out.digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = view.substr(e + 1);
    // from_chars takes a minus but refuses a plus, so the plus is skipped.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // "1.2345e+03" gives digits "12345" and exponent 3. The scientific form has one digit before
    // the point and Decimal has none, hence the + 1: pointPos 4.
    out.pointPos = exponent + 1;
    return out;
}

bool IsZero(const Decimal& value) {
    return value.digits.find_first_not_of('0') == std::string::npos;
}

void SetZero(Decimal& value) {
    // assign(count, char), not = "0": g++ 12 at -O3 reports a false -Wrestrict
    // for a literal assigned into a string it has just resized.
    value.digits.assign(1, '0');
    value.pointPos = 1;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundTo(Decimal& value, int decimals) {
    // Number of leading digits that survive. For 9.96 with one decimal, digits "996" and pointPos
    // 1 keep 2.
    const int keep = value.pointPos + decimals;
    if (keep >= static_cast<int>(value.digits.size())) {
        return;
    }
    // The first digit lies at least two places beyond the last kept one, as in 0.0004 with two
    // decimals (keep -1), so it cannot round up.
    if (keep < 0) {
        SetZero(value);
        return;
    }
    const bool up = value.digits[static_cast<std::size_t>(keep)] >= '5';
    value.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries leftwards through nines: "99" from 9.96 becomes "00".
        int i = keep - 1;
        while (i >= 0 && value.digits[static_cast<std::size_t>(i)] == '9') {
            value.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++value.digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran off the front, so a new leading 1 moves the point: "100" with pointPos
            // 2, which is 10.0. With keep 0 this also turns 0.005 into 0.01 at two decimals.
            value.digits.insert(value.digits.begin(), '1');
            ++value.pointPos;
        }
    }
    // Happens when keep was 0 and the dropped digit rounded down, as for 0.004 with two decimals.
    if (value.digits.empty()) {
        SetZero(value);
    }
}

char DigitAt(const Decimal& value, int index) {
    // Positions outside the stored digits read as zero: the gap after the point in 0.05, and the
    // trailing zeros of 1e20, which is stored as "1".
    return index >= 0 && index < static_cast<int>(value.digits.size())
               ? value.digits[static_cast<std::size_t>(index)]
               : '0';
}

// A parsed custom pattern such as "#0.00".
struct DigitPattern {
    // Zeros before the point pad the whole part to this width; leading '#' signs only pass the
    // syntax check.
    int minWhole = 0;
    int minDecimals = 0;
    // At least minDecimals. Rounding goes to this many places, then trailing zeros beyond
    // minDecimals are dropped.
    int maxDecimals = 0;
};

// Accepts [#]*[0]*, optionally followed by '.' [0]*[#]*; anything else is an
// unknown format.
std::optional<DigitPattern> ParsePattern(std::string_view spec) {
    DigitPattern pattern;
    std::size_t i = 0;
    while (i < spec.size() && spec[i] == '#') {
        ++i;
    }
    while (i < spec.size() && spec[i] == '0') {
        ++pattern.minWhole;
        ++i;
    }
    if (i < spec.size() && spec[i] == '.') {
        ++i;
        while (i < spec.size() && spec[i] == '0') {
            ++pattern.minDecimals;
            ++i;
        }
        pattern.maxDecimals = pattern.minDecimals;
        while (i < spec.size() && spec[i] == '#') {
            ++pattern.maxDecimals;
            ++i;
        }
    }
    // Leftover characters, an empty spec and a bare "." are all refused.
    if (spec.empty() || i != spec.size() || spec == ".") {
        return std::nullopt;
    }
    return pattern;
}

std::string WithPattern(Decimal value, const DigitPattern& pattern) {
    // Rounding comes first because a carry can lengthen the whole part.
    RoundTo(value, pattern.maxDecimals);
    std::string whole;
    for (int i = 0; i < value.pointPos; ++i) {
        const char digit = DigitAt(value, i);
        // Leading zeros are dropped here and come back only through minWhole: 0.5 gives ".5" with
        // "#.0" and "0.5" with "0.0".
        if (!(whole.empty() && digit == '0')) {
            whole += digit;
        }
    }
    if (static_cast<int>(whole.size()) < pattern.minWhole) {
        whole.insert(0, static_cast<std::size_t>(pattern.minWhole) - whole.size(), '0');
    }
    std::string fraction;
    for (int i = 0; i < pattern.maxDecimals; ++i) {
        fraction += DigitAt(value, value.pointPos + i);
    }
    // With "0.0#", 1.50 loses its last zero and becomes "1.5", while 1.00 stops at "1.0".
    while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    // Tested after rounding, so -0.004 with "0.00" prints "0.00" without a minus.
    std::string out = value.negative && !IsZero(value) ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

// The general form: fixed notation for exponents in [-4, limit), else
// "d.dddE+XX" as .NET writes it.
template <class Float>
std::string General(Float value, int exponentLimit) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const Decimal decimal = FromFloating(value);
    // The scientific exponent: 1234.5 has pointPos 4 and exponent 3.
    const int exponent = decimal.pointPos - 1;
    if (IsZero(decimal)) {
        return "0";
    }
    if (exponent >= -4 && exponent < exponentLimit) {
        // Just enough places to keep each digit, so WithPattern rounds nothing: 1234.5 has five
        // digits and pointPos 4, hence one decimal. For 100, stored as "1" with pointPos 3, the
        // difference is negative and becomes 0.
        const int decimals = std::max(0, static_cast<int>(decimal.digits.size()) - decimal.pointPos);
        return WithPattern(decimal, {1, 0, decimals});
    }
    std::string out = decimal.negative ? "-" : "";
    out += decimal.digits.front();
    if (decimal.digits.size() > 1) {
        out += '.';
        out.append(decimal.digits, 1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits: the float 1e7 reaches its limit of 7 and prints as
    // "1E+07".
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

std::optional<std::string> FormatValue(const FormatArg::Value& value, std::string_view spec, bool hasSpec) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        // Text ignores any spec, even one that ParsePattern would refuse.
        return std::string(*text);
    }
    if (!hasSpec) {
        if (const auto* integer = std::get_if<int64_t>(&value)) {
            return std::to_string(*integer);
        }
        if (const auto* single = std::get_if<float>(&value)) {
            return General(*single, 7);
        }
        return General(std::get<double>(value), 15);
    }
    // Parsed before the number is looked at, so an unknown spec is refused for NaN and infinity
    // too.
    const std::optional<DigitPattern> pattern = ParsePattern(spec);
    if (!pattern) {
        return std::nullopt;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return WithPattern(FromInteger(*integer), *pattern);
    }
    if (const auto* single = std::get_if<float>(&value)) {
        // NaN and the infinities have no digits to lay out, so they print by name whatever the
        // pattern.
        return std::isfinite(*single) ? std::optional(WithPattern(FromFloating(*single), *pattern))
                                      : std::optional(General(*single, 7));
    }
    const double number = std::get<double>(value);
    return std::isfinite(number) ? WithPattern(FromFloating(number), *pattern) : General(number, 15);
}

bool ParseInt(std::string_view text, int& outValue) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), outValue);
    // The whole text must be consumed, so "1x" and "1 " fail, as does a number too large for int.
    return error == std::errc() && end == text.data() + text.size();
}

// Formats the inside of one item ("0", "1,5", "2:00"); nullopt if it is bad.
std::optional<std::string> FormatItem(std::string_view inner, std::span<const FormatArg> args) {
    // Split at the colon first, so a comma after it belongs to the spec. "1,-8:0.0" means argument
    // 1, alignment -8, spec "0.0".
    const std::size_t colon = inner.find(':');
    const std::string_view head = inner.substr(0, colon);
    const bool hasSpec = colon != std::string_view::npos;
    const std::string_view spec = hasSpec ? inner.substr(colon + 1) : std::string_view();

    const std::size_t comma = head.find(',');
    const std::string_view indexText = head.substr(0, comma);
    int index = 0;
    // ParseInt accepts a minus, so signs are refused here; a negative index would otherwise pass
    // the upper bound check.
    if (indexText.empty() || indexText.front() == '-' || indexText.front() == '+' ||
        !ParseInt(indexText, index) || index >= static_cast<int>(args.size())) {
        return std::nullopt;
    }
    int alignment = 0;
    if (comma != std::string_view::npos) {
        std::string_view alignText = head.substr(comma + 1);
        if (!alignText.empty() && alignText.front() == '+') {
            return std::nullopt;
        }
        // A comma with nothing after it fails in ParseInt and makes the item bad.
        if (!ParseInt(alignText, alignment) || alignment < -kMaxAlignment || alignment > kMaxAlignment) {
            return std::nullopt;
        }
    }
    std::optional<std::string> text = FormatValue(args[static_cast<std::size_t>(index)].Get(), spec, hasSpec);
    if (!text) {
        return std::nullopt;
    }
    // Alignment counts bytes; the game's aligned columns hold ASCII digits.
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    if (text->size() < width) {
        const std::size_t pad = width - text->size();
        // Positive pads on the left and negative on the right: 42 with 5 gives three spaces then
        // "42". Longer text is never cut.
        if (alignment > 0) {
            text->insert(0, pad, ' ');
        } else {
            text->append(pad, ' ');
        }
    }
    return text;
}

void WarnBadItem(std::string_view item, std::string_view pattern) {
    Log::Warning("Format: bad item \"" + std::string(item) + "\" in pattern \"" + std::string(pattern) +
                 "\"");
}

} // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before items and stray braces, so "{{0}}" comes out as "{0}"
        // and no argument is used.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
        } else if (c == '}') {
            WarnBadItem("}", pattern);
            out += '}';
            ++i;
        } else if (c == '{') {
            // An item ends at the first brace after it; a '{' there, or none,
            // means this one was never closed.
            const std::size_t end = pattern.find_first_of("{}", i + 1);
            if (end == std::string_view::npos || pattern[end] == '{') {
                // If no brace follows, end is npos: substr takes the rest and i = end finishes the
                // loop. Otherwise the scan resumes at the second '{', so in "{a{0}" the item {0}
                // is still filled.
                const std::string_view bad = pattern.substr(i, end - i);
                WarnBadItem(bad, pattern);
                out += bad;
                i = end;
                continue;
            }
            const std::string_view item = pattern.substr(i, end - i + 1);
            if (std::optional<std::string> text = FormatItem(item.substr(1, item.size() - 2), args)) {
                out += *text;
            } else {
                WarnBadItem(item, pattern);
                out += item;
            }
            // The first '}' closes the item, so "{0}}}" is an item followed by an escaped brace.
            i = end + 1;
        } else {
            const std::size_t next = pattern.find_first_of("{}", i);
            const std::size_t stop = next == std::string_view::npos ? pattern.size() : next;
            out.append(pattern, i, stop - i);
            i = stop;
        }
    }
    return out;
}

std::string PadNumber(int64_t value, int digits) {
    // The minus is not counted in the width: 7 with three digits gives "007" and -7 gives "-007".
    // The minimum of 1 keeps zero from printing as an empty string.
    return WithPattern(FromInteger(value), {std::max(digits, 1), 0, 0});
}

} // namespace rr
