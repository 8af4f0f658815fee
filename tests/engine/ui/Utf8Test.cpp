/*
 * Decodes byte strings to code points and compares them with the expected text, one named case per
 * kind of sequence. Input that is not valid UTF-8 never fails outright: it yields U+FFFD in place
 * of the bad bytes.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

struct Utf8Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrReplacesEachSequence) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().decoded);
}

// Malformed sequences are replaced byte by byte, not as a whole: the three bytes of an encoded
// surrogate give three U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(Utf8Case{"ascii", "Ab 1", U"Ab 1"},
                      Utf8Case{"two_bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      Utf8Case{"three_bytes", "\xE2\x82\xAC", U"\u20AC"},
                      Utf8Case{"four_bytes", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
                      Utf8Case{"stray_continuation", "a\x80z", U"a\uFFFDz"},
                      // A cut sequence costs one replacement per byte and resyncs on the next letter.
                      Utf8Case{"truncated", "\xE2\x82z", U"\uFFFD\uFFFDz"},
                      Utf8Case{"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"past_unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"truncated_at_end", "ok\xF0\x9F", U"ok\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rr
