#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace sdk {

// An append-only file of JSON objects, one a line, that the SDK stand-ins
// keep under the data directory:
//   {"time":"2026-05-01T09:14:16.250Z","kind":"event","name":"level_start",...}
// time (UTC, milliseconds), kind and name come first, then the caller's
// fields in the caller's order. The file and a folder it has to create are
// owner-only (0600, 0700), and a file found with wider permissions is
// narrowed. A file that cannot be opened or written logs one line (once) and
// the lines are dropped: analytics never stops the game. Main thread only.
class JsonLinesFile {
public:
    using Fields = nlohmann::ordered_json;

    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // fields: an object (or null for none).
    void Append(std::string_view kind, std::string_view name, const Fields& fields);
    const std::filesystem::path& Path() const { return mPath; }

private:
    bool Open();
    void ReportOnce(const std::string& problem);

    std::filesystem::path mPath;
    int mDescriptor = -1;
    bool mReported = false;
};

} // namespace sdk
