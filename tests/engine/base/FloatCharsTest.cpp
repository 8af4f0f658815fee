/*
 * Checks FloatChars against std::to_chars and std::from_chars, using the standard library's own
 * results as the expected values. Two helpers turn one number into text, one through each route,
 * and the writing test compares the strings. The reading test runs both parsers over the same
 * characters and compares error code, stopping point and value. A further test pins what happens
 * when the output buffer is too small.
 */
#include "engine/base/FloatChars.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace rr {
namespace {

// The C library's forms stand in for the standard library's in the browser
// build; here they must give what std::to_chars and std::from_chars give.

template <class Float>
std::string Standard(Float value, bool scientific) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 64 leaves ample room.
    char text[64];
    const auto result = scientific
                            ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
                            : std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so result.ptr is what marks the end of the text.
    return std::string(text, result.ptr);
}

template <class Float>
std::string FromPrintf(Float value, bool scientific) {
    char text[64];
    const auto result = FloatChars::FromPrintf(text, text + sizeof text, value, scientific);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

TEST(FloatCharsTest, PrintfFormsWriteTheShortestRoundTripAsToCharsDoes) {
    // 5e-324 is the smallest subnormal, and 9007199254740993.0 is 2^53 + 1, which a double can't
    // hold, so it is stored as ...992.
    const double doubles[] = {0.0,     -0.0,    1.0,      41.0,
                              0.25,    0.1,     -2.5,     100.0,
                              1e21,    1e22,    1e-7,     0.001,
                              1.0 / 3, 2.0 / 3, 123456.0, 1234567890123456789.0,
                              5e-324,  DBL_MAX, DBL_MIN,  9007199254740993.0,
                              0.3,     1e100,   4.35,     12.5e-5};
    for (const double value : doubles) {
        for (const bool scientific : {false, true}) {
            EXPECT_EQ(FromPrintf(value, scientific), Standard(value, scientific))
                << value << (scientific ? " scientific" : " shortest");
        }
    }
    // The float type has to be kept down to the digits: 0.1f needs only "1" as a float, but
    // widened to double it would need 0.10000000149011612.
    const float floats[] = {0.0f,    0.1f,   1.0f / 3, 16777216.0f, 3.4e38f,
                            FLT_MIN, 1e-45f, 0.15f,    60.0f,       -7.25f};
    for (const float value : floats) {
        EXPECT_EQ(FromPrintf(value, true), Standard(value, true)) << value;
    }
    const double unbounded[] = {std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (const double value : unbounded) {
        EXPECT_EQ(FromPrintf(value, false), Standard(value, false)) << value;
    }
}

TEST(FloatCharsTest, APrintfFormTooLongForItsBufferSaysSoAsToCharsDoes) {
    // 0.123456 needs eight characters in plain form, twice what fits. to_chars reports this with
    // value_too_large and a pointer to the buffer's end.
    char text[4];
    const auto result = FloatChars::FromPrintf(text, text + sizeof text, 0.123456, false);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST(FloatCharsTest, StrtodFormReadsWhatFromCharsReadsAndStopsWhereItStops) {
    // Several texts are ones where plain strtod differs from from_chars: it skips the space in "
    // 1", accepts the plus in "+1" and reads "0x10" as 16, where from_chars stops after the 0.
    const std::string texts[] = {"1", "-2.5", "1e3", "0.1",   "41x", "1e",  "0x10",   " 1",   "+1",    "abc",
                                 "",  ".",    "-",   "1e400", "-0",  "inf", "2.5e-3", "7.e2", "1.5.2", "nan"};
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        double expected = -99.0;
        double parsed = -99.0;
        const auto standard = std::from_chars(first, last, expected);
        const auto ours = FloatChars::FromStrtod(first, last, parsed);
        EXPECT_EQ(ours.ec, standard.ec) << "'" << text << "'";
        EXPECT_EQ(ours.ptr - first, standard.ptr - first) << "'" << text << "'";
        // After an error there is no parsed value to compare, and NaN never equals itself, so
        // "nan" is checked by code and position alone.
        if (standard.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(parsed, expected) << "'" << text << "'";
        }
    }
}

} // namespace
} // namespace rr
