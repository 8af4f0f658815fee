/*
 * Compares the output of Format and PadNumber with tables of expected strings, from zero padding
 * and fixed decimals to unformatted values, alignment and malformed items. Where the arguments of
 * a table share one type, the loop calls Format; where they differ, each row calls it while the
 * table is built and stores the finished text. The last test also captures the log, because a
 * malformed item must both survive in the output and produce a warning.
 */
#include "engine/base/TextFormat.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace rr {
namespace {

// The zeros set a minimum number of digits, and the minus sign is not one of them: -5 under {0:00}
// becomes "-05", three characters long. INT64_MIN is included because its magnitude does not fit
// in int64_t, so padding that simply negated the value would overflow.
TEST(TextFormatPadding, ZeroPatternPadsAndNeverTruncates) {
    struct Case {
        int64_t value;
        const char* two;   // {0:00}
        const char* three; // {0:000}
    };
    const Case cases[] = {
        {5, "05", "005"},
        {100, "100", "100"},
        {-5, "-05", "-005"},
        {0, "00", "000"},
        {59, "59", "059"},
        {-100, "-100", "-100"},
        {INT64_MIN, "-9223372036854775808", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format("{0:00}", c.value), c.two) << c.value;
        EXPECT_EQ(Format("{0:000}", c.value), c.three) << c.value;
        EXPECT_EQ(PadNumber(c.value, 2), c.two) << c.value;
        EXPECT_EQ(PadNumber(c.value, 3), c.three) << c.value;
    }
    // A width of zero or less means no padding, and is not an error.
    EXPECT_EQ(PadNumber(7, 0), "7");
    EXPECT_EQ(PadNumber(-7, -3), "-7");
    EXPECT_EQ(PadNumber(0, 1), "0");
    // Any integer type goes through the same path.
    EXPECT_EQ(Format("{0:00}:{1:00}", 3, static_cast<unsigned short>(7)), "03:07");
    EXPECT_EQ(Format("{0:00}", std::size_t{9}), "09");
}

// Rounding works on the decimal digits of the value, not on its binary form: 2.675 is stored
// slightly below 2.675, yet must give "2.68". A carry may lengthen the number (9.96 to "10.0"),
// and a negative value that rounds to zero loses its sign (-0.04 to "0.0"). A # place prints
// nothing when its digit is not needed, so 1.0 gives "1" under 0.## but "1.0" under 0.0#.
TEST(TextFormatDecimals, FixedDecimalsRoundHalfAwayFromZero) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"{0:0.0}", 1.25, "1.3"},
        {"{0:0.0}", -1.25, "-1.3"},
        {"{0:0.0}", 1.24, "1.2"},
        {"{0:0.0}", 9.96, "10.0"},
        {"{0:0.0}", 0.0, "0.0"},
        {"{0:0.0}", -0.04, "0.0"},
        {"{0:0.0}", 12345.678, "12345.7"},
        {"{0:0.00}", 2.675, "2.68"},
        {"{0:0.00}", 1.005, "1.01"},
        {"{0:0.00}", 0.125, "0.13"},
        {"{0:0.00}", 3.0, "3.00"},
        {"{0:0.00}", 0.001, "0.00"},
        {"{0:0.00}", 0.005, "0.01"},
        {"{0:0.00}", 999.995, "1000.00"},
        {"{0:0.00}", 1e-300, "0.00"},
        {"{0:0.00}", 1e20, "100000000000000000000.00"},
        {"{0:00}", 2.5, "03"},
        {"{0:00}", -2.5, "-03"},
        {"{0:0}", 0.4, "0"},
        {"{0:00.0}", 3.14159, "03.1"},
        {"{0:0.##}", 1.5, "1.5"},
        {"{0:0.##}", 1.0, "1"},
        {"{0:0.0#}", 1.0, "1.0"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:#0.00}", 7.0, "7.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    }
}

TEST(TextFormatDecimals, FloatsRoundOnTheDigitsTheyWereWrittenWith) {
    // 0.45f is stored as 0.449999988...; the author wrote 0.45.
    EXPECT_EQ(Format("{0:0.0}", 0.45f), "0.5");
    // 1.15f is stored just below 1.15. Widened to double before its digits are taken, it would
    // read 1.14999997... and round to "1.1".
    EXPECT_EQ(Format("{0:0.0}", 1.15f), "1.2");
    EXPECT_EQ(Format("x{0:0.0}", 1.5f), "x1.5");
    EXPECT_EQ(Format("{0:0.00}", 0.1f + 0.2f), "0.30");
    // Whole numbers with decimals.
    EXPECT_EQ(Format("{0:0.0}", 5), "5.0");
    EXPECT_EQ(Format("{0:0.00}", -5), "-5.00");
}

// Doubles switch to exponent form at 1e15, floats already at 1e7, and both below 0.0001. The
// exponent carries a sign and at least two digits, as in "1E-05". Negative zero prints without its
// sign, and NaN ignores a number format.
TEST(TextFormatGeneral, ValuesWithoutAFormat) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {Format("{0}", 42), "42"},
        {Format("{0}", -7LL), "-7"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 2.5f), "2.5"},
        {Format("{0}", 1.0), "1"},
        {Format("{0}", -0.0), "0"},
        {Format("{0}", 100000.0), "100000"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 1.5e300), "1.5E+300"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", -1.25e-7), "-1.25E-07"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", std::numeric_limits<double>::infinity()), "Infinity"},
        {Format("{0}", -std::numeric_limits<float>::infinity()), "-Infinity"},
        {Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Format("{0:0.0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Format("{0}", true), "True"},
        {Format("{0}", false), "False"},
        {Format("{0}", "text"), "text"},
        {Format("{0}", std::string("owned")), "owned"},
        {Format("{0}", std::string_view("viewed")), "viewed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// Doubled braces are literals, so "{{{0}}}" reads as a literal brace, the item, and another
// literal brace: "{3}". Alignment is applied after the number format: 1.25 first becomes "1.3",
// then is padded to five characters. A positive width pads on the left, a negative one on the
// right, and neither cuts longer text.
TEST(TextFormatPattern, ItemsBracesAndAlignment) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {Format("Level {0}", 12), "Level 12"},
        {Format("{1} before {0}, {1} again", "a", "b"), "b before a, b again"},
        {Format("{0:00}:{1:00}", 4, 9), "04:09"},
        {Format("{{0}} is {0}", 3), "{0} is 3"},
        {Format("{{{0}}}", 3), "{3}"},
        {Format("}}{{"), "}{"},
        {Format("no items"), "no items"},
        {Format(""), ""},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,5:0.0}]", 1.25), "[  1.3]"},
        {Format("[{0,2}]", "long"), "[long]"},
        // Text ignores a number format, as in .NET.
        {Format("{0:00}", "ab"), "ab"},
        {Format("<sprite=0>{0}", 250), "<sprite=0>250"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// A bad item is copied through while the rest of the pattern is still formatted: with 7 as the
// only argument, "a{0}b{2}c" gives "a7b{2}c". In "{0{0}" the first brace opens no valid item and
// stays, but the second starts a good one, hence "{07".
TEST(TextFormatPattern, BadItemsStayAsWrittenAndWarnWithThePattern) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{1}", "{1}"},
        {"a{0}b{2}c", "a7b{2}c"},
        {"{-1}", "{-1}"},
        {"{}", "{}"},
        {"{x}", "{x}"},
        {"{ 0}", "{ 0}"},
        {"{0:X2}", "{0:X2}"},
        {"{0:N0}", "{0:N0}"},
        {"{0:0.0.0}", "{0:0.0.0}"},
        {"{0:}", "{0:}"},
        {"{0,}", "{0,}"},
        {"{0,+3}", "{0,+3}"},
        {"{0,99999}", "{0,99999}"},
        {"{0,-2147483648}", "{0,-2147483648}"},
        {"{99999999999}", "{99999999999}"},
        {"open {0", "open {0"},
        {"{0{0}", "{07"},
        {"stray } brace", "stray } brace"},
    };
    for (const Case& c : cases) {
        // A new capture for each pattern keeps the count below to that pattern's own warning.
        LogCapture capture;
        EXPECT_EQ(Format(c.pattern, 7), c.expected) << c.pattern;
        // This has to be an ASSERT, since the next lines index the first captured line.
        ASSERT_EQ(capture.Lines().size(), 1u) << c.pattern;
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(c.pattern)) << capture.Lines()[0].text;
    }
}

} // namespace
} // namespace rr
