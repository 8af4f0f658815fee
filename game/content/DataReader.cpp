/*
 * Turns JSON text into checked values and reports bad input as a ContentError that says where it
 * is. Load reads a file and hands its bytes to Parse, where DocumentBuilder records the position
 * and message of a failed parse for Parse to throw. A DataReader then wraps one object of the
 * document: its typed readers fetch a key through Get, check the value and name a bad one by its
 * path. Object and Objects make readers for nested objects, extending that path by key and index.
 */
#include "game/content/DataReader.h"

#include "game/content/ContentError.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Json = DataReader::Json;

// Builds the document like the library's own parser, but keeps where and why
// parsing stopped: the library reports a number beyond double range without
// a position, and the message should point at the place to fix either way.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns off the base class's own throwing, since errors are kept here instead.
    explicit DocumentBuilder(Json& document) : json_sax_dom_parser(document, false) {}

    // Hides the base's version rather than overriding it: sax_parse is a template on the handler's
    // type, so it calls this one. Returning false stops the parse.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& error) {
        mFailed = true;
        mPosition = position;
        mMessage = error.what();
        return false;
    }

    bool Failed() const { return mFailed; }
    std::size_t Position() const { return mPosition; }
    // The library's message without its "[json.exception...] parse error at
    // line L, column C: " prefix; the caller adds its own position.
    std::string Problem() const {
        std::string problem = mMessage;
        if (const auto tag = problem.find("] "); tag != std::string::npos) {
            problem.erase(0, tag + 2);
        }
        // A number overflow has the bracketed tag but no "parse error at" part, so that part is
        // cut only when it is there.
        if (problem.rfind("parse error", 0) == 0) {
            if (const auto colon = problem.find(": "); colon != std::string::npos) {
                problem.erase(0, colon + 2);
            }
        }
        return problem;
    }

private:
    bool mFailed = false;
    std::size_t mPosition = 0;
    std::string mMessage;
};

// "line L, column C" of the byte the parser stopped after (both from 1).
std::string LineAndColumn(std::string_view text, std::size_t position) {
    // The parser may count the end of the input as a character read, so the position is held to
    // the text's size.
    const std::string_view before = text.substr(0, std::min(position, text.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<std::size_t>(column, 1));
}

// A value as it appears in a message: short, and valid UTF-8 whatever it holds.
std::string Shown(const Json& value) {
    constexpr std::size_t kLimit = 40;
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() <= kLimit ? text : text.substr(0, kLimit) + "...";
}

// Any whole number of the document as int64, without wrapping: false when it
// is not whole or does not fit (an unsigned value above the int64 range).
bool WholeNumber(const Json& value, std::int64_t& outValue) {
    // Must come before the is_number_integer test, which is true for unsigned values too: there
    // 18446744073709551615 would wrap to -1.
    if (value.is_number_unsigned()) {
        const std::uint64_t magnitude = value.get<std::uint64_t>();
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        outValue = static_cast<std::int64_t>(magnitude);
        return true;
    }
    if (value.is_number_integer()) {
        outValue = value.get<std::int64_t>();
        return true;
    }
    // A number written with a fraction or exponent ends here, even 3.0, because the library stores
    // it as floating point.
    return false;
}

// %g keeps six significant digits and drops trailing zeros, so the float nearest 0.05 prints as
// 0.05 and 4 as 4.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Indexed(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

// Every element of array, read by read(element, "field[i]").
template <class Read>
auto ReadEach(const Json& array, const std::string& field, Read read) {
    // The call inside decltype is not run; it only gives the element type, with the array itself
    // passed where an element would go.
    std::vector<decltype(read(array, field))> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        out.push_back(read(array[i], Indexed(field, i)));
    }
    return out;
}

} // namespace

std::string DataReader::IntRange::Expectation() const {
    if (min == IntRange{}.min && max == IntRange{}.max) {
        return "a whole number that fits 32 bits";
    }
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string DataReader::FloatRange::Expectation() const {
    // An unset range is put in words, since printing its limits would give 3.40282e+38.
    if (min == FloatRange{}.min && max == FloatRange{}.max) {
        return "a finite number that fits a float";
    }
    return "a number from " + Number(min) + " to " + Number(max);
}

Json DataReader::Parse(std::string_view text, const std::string& source) {
    Json document;
    DocumentBuilder builder(document);
    // The result can be ignored because the builder remembers a failure. Parsing is strict by
    // default, so text after the document is an error too.
    Json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.Failed()) {
        throw ContentError(source, "(json)",
                           LineAndColumn(text, builder.Position()) + ": " + builder.Problem());
    }
    return document;
}

Json DataReader::Load(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are, so the parser's positions count the file's own
    // bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(file.string(), "(file)", "cannot be read");
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and Parse then refuses it.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

DataReader::DataReader(std::string file, std::string path, const Json& value)
    : mFile(std::move(file)), mPath(std::move(path)), mObject(&value) {
    // Runs after mFile and mPath are set, which Fail needs for its message.
    if (!value.is_object()) {
        Fail("", "must be an object");
    }
}

std::string DataReader::Field(std::string_view key) const {
    if (key.empty()) {
        return mPath.empty() ? "(root)" : mPath;
    }
    return mPath.empty() ? std::string(key) : mPath + "." + std::string(key);
}

void DataReader::Fail(std::string_view key, const std::string& problem) const {
    throw ContentError(mFile, Field(key), problem);
}

void DataReader::AllowOnly(std::initializer_list<std::string_view> keys) const {
    // Looks only at keys that are present; a missing one is noticed when a typed reader asks for
    // it.
    for (const auto& [key, value] : mObject->items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            Fail(key, "unknown field");
        }
    }
}

const Json& DataReader::Get(std::string_view key) const {
    const auto found = mObject->find(key);
    if (found == mObject->end()) {
        // Fail does not return, so found is a real entry below. A key holding null does count as
        // present and is left for the type checks to refuse.
        Fail(key, "missing");
    }
    return *found;
}

const Json& DataReader::GetArray(std::string_view key) const {
    const Json& value = Get(key);
    if (!value.is_array()) {
        Fail(key, "must be an array");
    }
    return value;
}

int DataReader::CheckedInt(const Json& value, const std::string& field, IntRange range) const {
    std::int64_t whole = 0;
    if (!WholeNumber(value, whole) || !range.Contains(whole)) {
        // Throws directly because field is already the whole path; Fail would put mPath in front
        // of it again.
        throw ContentError(mFile, field, "must be " + range.Expectation() + ", not " + Shown(value));
    }
    // Loses nothing, as the bounds of an IntRange are themselves 32-bit.
    return static_cast<int>(whole);
}

float DataReader::CheckedFloat(const Json& value, const std::string& field, FloatRange range) const {
    // Compares as double before narrowing, so 1e300 is refused instead of being converted to a
    // float that cannot hold it. Whole numbers are accepted as well.
    if (!value.is_number() || !range.Contains(value.get<double>())) {
        throw ContentError(mFile, field, "must be " + range.Expectation() + ", not " + Shown(value));
    }
    return static_cast<float>(value.get<double>());
}

int DataReader::Int(std::string_view key) const {
    return Int(key, IntRange{});
}

int DataReader::Int(std::string_view key, IntRange range) const {
    return CheckedInt(Get(key), Field(key), range);
}

float DataReader::Float(std::string_view key) const {
    return Float(key, FloatRange{});
}

float DataReader::Float(std::string_view key, FloatRange range) const {
    return CheckedFloat(Get(key), Field(key), range);
}

bool DataReader::Bool(std::string_view key) const {
    const Json& value = Get(key);
    if (!value.is_boolean()) {
        Fail(key, "must be true or false, not " + Shown(value));
    }
    return value.get<bool>();
}

std::string DataReader::String(std::string_view key) const {
    const Json& value = Get(key);
    // An empty string passes; a table that forbids one must check for itself, as the daily tasks
    // do for a name.
    if (!value.is_string()) {
        Fail(key, "must be a string, not " + Shown(value));
    }
    return value.get<std::string>();
}

// Callers may cast the index to an enumeration, so the order of names matters as much as their
// spelling. The match is exact, including case.
int DataReader::Choice(std::string_view key, std::initializer_list<std::string_view> names) const {
    const std::string text = String(key);
    const auto found = std::find(names.begin(), names.end(), text);
    if (found != names.end()) {
        return static_cast<int>(found - names.begin());
    }
    std::string listed;
    for (auto name = names.begin(); name != names.end(); ++name) {
        // Three names come out as "COIN", "TICKET" or "SKIN".
        const char* separator = name == names.begin() ? "" : name + 1 == names.end() ? " or " : ", ";
        listed += separator + ("\"" + std::string(*name) + "\"");
    }
    Fail(key, "must be " + listed + ", not " + Shown(Json(text)));
}

std::vector<int> DataReader::Ints(std::string_view key, std::size_t count, IntRange range) const {
    // The length is checked before any element is read, so a wrong count is reported ahead of a
    // bad element.
    return ReadEach(GetArray(key, count, "whole numbers"), Field(key),
                    [this, range](const Json& value, const std::string& field) {
                        return CheckedInt(value, field, range);
                    });
}

std::vector<float> DataReader::Floats(std::string_view key, std::size_t count, FloatRange range) const {
    return ReadEach(GetArray(key, count, "numbers"), Field(key),
                    [this, range](const Json& value, const std::string& field) {
                        return CheckedFloat(value, field, range);
                    });
}

const Json& DataReader::GetArray(std::string_view key, std::size_t count, std::string_view elements) const {
    const Json& value = GetArray(key);
    if (value.size() != count) {
        Fail(key, "must be an array of " + std::to_string(count) + " " + std::string(elements));
    }
    return value;
}

// The new reader has its own copy of the file name and path but points into the same document, so
// it may outlive this reader, not the document.
DataReader DataReader::Object(std::string_view key) const {
    return DataReader(mFile, Field(key), Get(key));
}

std::vector<DataReader> DataReader::Objects(std::string_view key) const {
    // The constructor refuses an element that is not an object and names it by index, such as
    // tasks[2]. An empty array gives no readers and no error.
    return ReadEach(GetArray(key), Field(key), [this](const Json& value, const std::string& field) {
        return DataReader(mFile, field, value);
    });
}
