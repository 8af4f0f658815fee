#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rr {

// The window's `--script`: one command line per frame, read without ever
// holding a frame. A plain file is read line by line; a named pipe lets a
// tool outside the game (a play-through driving the real pointer) send
// commands as it decides them, while the game keeps running at its own pace.
// The pipe ends when its last writer closes it, so that writer must be open
// before the game starts.
class ScriptFeed {
public:
    ScriptFeed() = default;
    ScriptFeed(const ScriptFeed&) = delete;
    ScriptFeed& operator=(const ScriptFeed&) = delete;
    ~ScriptFeed();

    // False when the file cannot be opened.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return mFd >= 0; }
    // The next whole line, if one has arrived; closes the feed at its end
    // (a last line without a newline still counts).
    std::optional<std::string> NextLine();

private:
    bool Fill();
    std::optional<std::string> TakeLine();
    void Close();

    int mFd = -1;
    std::string mPending;
};

} // namespace rr
