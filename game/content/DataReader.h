#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reads the typed fields of one JSON object of a data table: a level, and
// every table the game loads from assets/ (tasks, login days, challenges,
// race profiles, settings). Nothing it returns is unchecked:
//   - every problem throws ContentError "FILE: FIELD: problem", the field
//     named by its whole path ("cars[3].position", "transform.position[1]");
//   - a whole number must fit 32 bits and its field's range (no silent wrap:
//     4294967297 is refused, not read as 1);
//   - a number must be finite, fit a float and lie in its field's range;
//   - a key the table does not define is refused by AllowOnly, so a typo is
//     an error and not a silent default.
//
//   const nlohmann::json document = DataReader::Load(AssetPaths::Resolve("data/tasks.json"));
//   const DataReader top(file, "", document);
//   top.AllowOnly({"tasks"});
//   for (const DataReader& task : top.Objects("tasks")) {
//       const int goal = task.Int("goal", {1, 1000});
//   }
//
// A reader refers to the document it reads; keep the document alive while
// the reader is used.
class DataReader {
public:
    using Json = nlohmann::json;

    // Inclusive bounds of a whole-number field; the default is every 32-bit int.
    struct IntRange {
        std::int32_t min = std::numeric_limits<std::int32_t>::min();
        std::int32_t max = std::numeric_limits<std::int32_t>::max();

        bool Contains(std::int64_t value) const { return value >= min && value <= max; }
        // "a whole number from 0 to 9999", for messages.
        std::string Expectation() const;
    };
    // Inclusive bounds of a number field; the default is every finite float.
    struct FloatRange {
        float min = std::numeric_limits<float>::lowest();
        float max = std::numeric_limits<float>::max();

        // False for NaN.
        bool Contains(double value) const { return value >= min && value <= max; }
        // "a number from 0.05 to 4", for messages.
        std::string Expectation() const;
    };

    // The JSON document in text; source names it in messages. Malformed text
    // and numbers beyond double range (1e999) throw ContentError(source,
    // "(json)", "line L, column C: problem").
    static Json Parse(std::string_view text, const std::string& source);
    // The JSON document in a file; ContentError(file, "(file)", ...) when it
    // cannot be read, and as Parse when its text is bad.
    static Json Load(const std::filesystem::path& file);

    // Reads value, which must be an object (ContentError otherwise), found at
    // path in file's document; path is "" for the root.
    DataReader(std::string file, std::string path, const Json& value);

    const std::string& File() const { return mFile; }
    // The whole name of key in this object: "cars[2]" + "lane" = "cars[2].lane".
    // An empty key names the object itself ("(root)" for the root).
    std::string Field(std::string_view key) const;
    // Throws ContentError(File(), Field(key), problem).
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

    // Refuses any key not in keys.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    bool Has(std::string_view key) const { return mObject->contains(key); }

    // The typed readers below refuse a missing key, a value of another type
    // and a value outside the range (without one: every 32-bit int, every
    // finite float).
    int Int(std::string_view key) const;
    int Int(std::string_view key, IntRange range) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, FloatRange range) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    // The index in names of the string under key, which must be one of them.
    int Choice(std::string_view key, std::initializer_list<std::string_view> names) const;
    // An array of exactly count whole numbers / numbers, each in range.
    std::vector<int> Ints(std::string_view key, std::size_t count, IntRange range) const;
    std::vector<float> Floats(std::string_view key, std::size_t count, FloatRange range) const;
    // The object under key.
    DataReader Object(std::string_view key) const;
    // The array under key, each element an object read as key[i].
    std::vector<DataReader> Objects(std::string_view key) const;

private:
    const Json& Get(std::string_view key) const;
    const Json& GetArray(std::string_view key) const;
    // An array of exactly count elements ("whole numbers", for messages).
    const Json& GetArray(std::string_view key, std::size_t count, std::string_view elements) const;
    int CheckedInt(const Json& value, const std::string& field, IntRange range) const;
    float CheckedFloat(const Json& value, const std::string& field, FloatRange range) const;

    std::string mFile;
    std::string mPath;
    const Json* mObject = nullptr;
};
