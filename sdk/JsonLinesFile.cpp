/*
 * Appends JSON records to a file that is opened on the first Append and then held open until
 * destruction. Append builds one ordered object, turns it into a line and writes it in full, while
 * Open first creates the missing folders. Failures in either go to ReportOnce and are not passed
 * to the caller.
 */
#include "sdk/JsonLinesFile.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sdk {

namespace {

constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;

// The milliseconds are padded to three digits, so 7 becomes ".007Z".
std::string UtcTimestamp() {
    const rr::DateTime now = rr::WallClock::Current().NowUtc();
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", now.Millisecond());
    return now.ToIsoString() + millis;
}

// Creates the folders missing above file, each owner-only.
bool MakeOwnerOnlyFolders(const std::filesystem::path& folder, std::error_code& outError) {
    // The recursion climbs until it meets an existing folder, or an empty path for a relative one;
    // folders already there keep their permissions.
    if (folder.empty() || std::filesystem::is_directory(folder, outError)) {
        return true;
    }
    if (!MakeOwnerOnlyFolders(folder.parent_path(), outError)) {
        return false;
    }
    // create_directory also returns false when the folder already exists, so only a set error code
    // counts as failure.
    if (!std::filesystem::create_directory(folder, outError) && outError) {
        return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, outError);
    return !outError;
}

} // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : mPath(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
    }
}

void JsonLinesFile::Append(std::string_view kind, std::string_view name, const Fields& fields) {
    if (!Open()) {
        return;
    }
    Fields line = Fields::object();
    line["time"] = UtcTimestamp();
    line["kind"] = kind;
    line["name"] = name;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            // The object keeps insertion order, so a field named like one of the first three
            // replaces its value but stays in its place.
            line[key] = value;
        }
    }
    // Invalid UTF-8 is replaced rather than thrown on, and line breaks inside strings are escaped,
    // so a record stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::size_t written = 0;
    // write may accept only part of the text, so the loop resumes after the bytes already taken;
    // an interrupted call is retried.
    while (written < text.size()) {
        const ssize_t count = ::write(mDescriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ReportOnce(std::strerror(errno));
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

// After a failure the descriptor stays negative, so the next Append tries again.
bool JsonLinesFile::Open() {
    if (mDescriptor >= 0) {
        return true;
    }
    std::error_code error;
    if (!MakeOwnerOnlyFolders(mPath.parent_path(), error)) {
        ReportOnce(error.message());
        return false;
    }
    // O_APPEND puts each write at the current end of the file. The mode here applies only when the
    // file is created.
    mDescriptor = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kOwnerOnlyFile);
    if (mDescriptor < 0) {
        ReportOnce(std::strerror(errno));
        return false;
    }
    // A file left by an older build or copied in may be readable by others.
    if (::fchmod(mDescriptor, kOwnerOnlyFile) != 0) {
        ReportOnce(std::strerror(errno));
    }
    return true;
}

void JsonLinesFile::ReportOnce(const std::string& problem) {
    if (mReported) {
        return;
    }
    mReported = true;
    rr::Log::Warning("Analytics file " + mPath.string() + ": " + problem + "; its lines are dropped");
}

} // namespace sdk
