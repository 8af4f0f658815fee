/*
 * Splits a file or pipe into lines without blocking. Fill appends arrived bytes to mPending and
 * TakeLine cuts one line off its front, so the bytes of an unfinished line wait there for a later
 * NextLine.
 */
#include "engine/app/ScriptFeed.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rr {

ScriptFeed::~ScriptFeed() {
    Close();
}

bool ScriptFeed::Open(const std::filesystem::path& file) {
    Close();
    mFd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return mFd >= 0;
}

void ScriptFeed::Close() {
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

std::optional<std::string> ScriptFeed::TakeLine() {
    const std::size_t end = mPending.find('\n');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string line = mPending.substr(0, end);
    mPending.erase(0, end + 1);
    return line;
}

// Reads what has arrived; false once the writer's end is reached.
bool ScriptFeed::Fill() {
    std::array<char, 4096> buffer{};
    while (true) {
        const ssize_t got = ::read(mFd, buffer.data(), buffer.size());
        if (got > 0) {
            mPending.append(buffer.data(), static_cast<std::size_t>(got));
            if (mPending.find('\n') != std::string::npos) {
                return true;
            }
        } else if (got == 0) {
            return false;
        } else {
            // Nothing to read yet, or an interrupted read, keeps the feed open; another error ends
            // it just as the end of input does.
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
    }
}

std::optional<std::string> ScriptFeed::NextLine() {
    if (auto line = TakeLine()) {
        return line;
    }
    if (mFd < 0) {
        return std::nullopt;
    }
    if (!Fill()) {
        Close();
        // The end of input completes an unfinished last line: a leftover "quit" gains a newline,
        // so TakeLine can return it.
        if (!mPending.empty() && mPending.find('\n') == std::string::npos) {
            mPending.push_back('\n');
        }
    }
    return TakeLine();
}

} // namespace rr
