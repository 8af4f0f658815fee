/*
 * Checks the reader that the content loaders can build on: parsing text, typed access to fields,
 * and the ContentError raised when either fails. Values travel from text through Parse into a
 * DataReader, whose accessors check type and range and extend the field path for nested objects
 * and lists. Most tests look at the error's file, field and message, since those are what tells an
 * editor of a table where to look. The rest read values that must just pass.
 */
#include "game/content/DataReader.h"

#include "game/content/ContentError.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using Json = DataReader::Json;

// One field read from a one-field table, {"v": VALUE}.
struct BadValue {
    const char* what;
    const char* value;
    // Makes the one access that is expected to throw.
    std::function<void(const DataReader&)> read;
    // Full path of the culprit, such as v[1] for an array element or v.n for a nested field.
    const char* field;
    const char* problem; // part of the message
};

void ExpectRefused(const std::string& text, const std::function<void(const DataReader&)>& read,
                   const std::string& field, const std::string& problem, const std::string& what) {
    // Parsing and reading share the block, because a refusal may come from either. FAIL returns
    // from the function and is reached only if nothing was thrown; an exception of another type
    // escapes and fails the test.
    try {
        const Json document = DataReader::Parse(text, "data/table.json");
        read(DataReader("data/table.json", "", document));
        FAIL() << what << ": accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "data/table.json") << what;
        EXPECT_EQ(error.Field(), field) << what << ": " << error.what();
        EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << what << ": " << error.what();
    }
}

// Both ends belong to the range: 100 is read below, 101 is refused.
const DataReader::IntRange kPercent{0, 100};
const DataReader::FloatRange kUnit{0.0f, 1.0f};

TEST(DataReader, RefusesEveryValueThatDoesNotFitItsField) {
    // The accessors' results are dropped, as the throw is all that counts.
    auto anInt = [](const DataReader& r) {
        r.Int("v");
    };
    auto aPercent = [](const DataReader& r) {
        r.Int("v", kPercent);
    };
    auto aFloat = [](const DataReader& r) {
        r.Float("v");
    };
    auto aUnit = [](const DataReader& r) {
        r.Float("v", kUnit);
    };
    auto aPair = [](const DataReader& r) {
        r.Ints("v", 2, kPercent);
    };
    auto aVector = [](const DataReader& r) {
        r.Floats("v", 3, kUnit);
    };
    auto aBool = [](const DataReader& r) {
        r.Bool("v");
    };
    auto aString = [](const DataReader& r) {
        r.String("v");
    };
    auto aChoice = [](const DataReader& r) {
        r.Choice("v", {"a", "b", "c"});
    };
    auto anObject = [](const DataReader& r) {
        r.Object("v").Int("n");
    };
    auto objects = [](const DataReader& r) {
        r.Objects("v");
    };
    // The integer rows catch values that a plain cast would let through: 4294967297 is 2^32 + 1
    // and would become 1. The largest float is about 3.4e38, so 1e39 is refused although it is a
    // valid double. In the last row v is an empty object, so the missing field is v.n and not v.
    const BadValue cases[] = {
        {"int32 max plus one", "2147483648", anInt, "v",
         "must be a whole number that fits 32 bits, not 2147483648"},
        {"int32 min minus one", "-2147483649", anInt, "v", "fits 32 bits"},
        {"wraps to 1 when cut to 32 bits", "4294967297", anInt, "v", "not 4294967297"},
        {"above the int64 range", "18446744073709551615", anInt, "v", "fits 32 bits"},
        {"beyond every integer type", "100000000000000000000", anInt, "v", "fits 32 bits"},
        {"a fraction", "1.5", anInt, "v", "whole number"},
        {"a string for an int", "\"3\"", anInt, "v", "not \"3\""},
        {"above its range", "101", aPercent, "v", "a whole number from 0 to 100, not 101"},
        {"below its range", "-1", aPercent, "v", "from 0 to 100"},
        {"beyond float range", "1e39", aFloat, "v", "a finite number that fits a float, not 1e+39"},
        {"below float range", "-3.5e38", aFloat, "v", "fits a float"},
        {"above a float range", "1.5", aUnit, "v", "a number from 0 to 1, not 1.5"},
        {"a number as text", "\"0.5\"", aUnit, "v", "a number from 0 to 1"},
        {"array too short", "[1]", aPair, "v", "an array of 2 whole numbers"},
        {"array element out of range", "[1, 200]", aPair, "v[1]", "from 0 to 100, not 200"},
        {"vector element beyond float", "[0, 1e39, 0]", aVector, "v[1]", "from 0 to 1"},
        {"not an array", "3", aVector, "v", "must be an array"},
        {"a number for a bool", "1", aBool, "v", "true or false"},
        {"a number for a string", "7", aString, "v", "must be a string, not 7"},
        {"not one of the names", "\"d\"", aChoice, "v", "must be \"a\", \"b\" or \"c\", not \"d\""},
        {"field of a nested object", "{\"n\": 2147483648}", anObject, "v.n", "fits 32 bits"},
        {"an element not an object", "[{}, 3]", objects, "v[1]", "must be an object"},
        {"missing", "{}", [](const DataReader& r) { r.Object("v").Int("n"); }, "v.n", "missing"},
    };
    for (const BadValue& bad : cases) {
        // A value of 101 becomes the document {"v": 101}.
        ExpectRefused(std::string("{\"v\": ") + bad.value + "}", bad.read, bad.field, bad.problem, bad.what);
    }
}

TEST(DataReader, ReadsValuesAtTheEdgesOfTheirRanges) {
    const Json document = DataReader::Parse(
        R"({"min": -2147483648, "max": 2147483647, "pct": 100, "f": 3.4e38, "u": [0, 1, 0.5],
            "b": true, "s": "x", "c": "b", "list": [{"n": 1}, {"n": 2}]})",
        "t.json");
    const DataReader top("t.json", "", document);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // applied after the literal.
    EXPECT_EQ(top.Int("min"), -2147483647 - 1);
    EXPECT_EQ(top.Int("max"), 2147483647);
    EXPECT_EQ(top.Int("pct", kPercent), 100);
    EXPECT_FLOAT_EQ(top.Float("f"), 3.4e38f);
    EXPECT_EQ(top.Floats("u", 3, kUnit), (std::vector<float>{0.0f, 1.0f, 0.5f}));
    EXPECT_TRUE(top.Bool("b"));
    EXPECT_EQ(top.String("s"), "x");
    // Choice returns the position in the list of names, so "b" gives 1.
    EXPECT_EQ(top.Choice("c", {"a", "b"}), 1);
    const std::vector<DataReader> list = top.Objects("list");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Int("n"), 2);
    // An element knows where it came from, so its errors name the list and the index.
    EXPECT_EQ(list[1].Field("n"), "list[1].n");
    EXPECT_EQ(top.Field(""), "(root)");
}

TEST(DataReader, UnknownKeysAndANonObjectRootAreRefused) {
    ExpectRefused(R"({"goal": 1, "gaol": 2})", [](const DataReader& r) { r.AllowOnly({"goal"}); }, "gaol",
                  "unknown field", "typo");
    // The callback reads nothing, so the refusal has to come from parsing or from constructing the
    // reader.
    ExpectRefused(
        "[1, 2]", [](const DataReader&) {}, "(root)", "must be an object", "array root");
}

// Malformed text names the line and column where parsing stopped, the
// number the library itself reports without a position included.
TEST(DataReader, ParseErrorsNameTheFileAndThePosition) {
    struct Case {
        const char* what;
        const char* text;
        const char* problem;
    };
    // Columns count from 1. In the first row 1e999 fills columns 10 to 14 and the position is its
    // last digit. The text cut short has nine characters, and the error points at the ninth, the
    // last one read. The bad byte is the eighth character of its line.
    const Case cases[] = {
        {"number beyond double range", "{\n  \"yaw\": 1e999\n}",
         "line 2, column 14: number overflow parsing '1e999'"},
        {"cut short", "{\"id\": 1,", "line 1, column 9:"},
        {"invalid UTF-8 in a string", "{\"s\": \"\xff\"}", "line 1, column 8:"},
        {"trailing text", "{} x", "line 1, column 4:"},
        {"empty", "", "line 1, column 1:"},
    };
    for (const Case& c : cases) {
        try {
            DataReader::Parse(c.text, "data/table.json");
            FAIL() << c.what << ": accepted";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "data/table.json") << c.what;
            EXPECT_EQ(error.Field(), "(json)") << c.what;
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(DataReader, LoadReadsAFileAndNamesOneItCannotRead) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ringroad_data_reader-" + std::to_string(getpid()) + ".json");
    // The unnamed stream closes at the end of the statement, so Load sees the complete text.
    std::ofstream(file) << R"({"n": 4})";
    EXPECT_EQ(DataReader::Load(file)["n"], 4);
    std::filesystem::remove(file);
    try {
        // The same path again, now without a file behind it. The field is a fixed marker, as no
        // place inside the document can be named.
        DataReader::Load(file);
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), file.string());
        EXPECT_EQ(error.Field(), "(file)");
    }
}

} // namespace
