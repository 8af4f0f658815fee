/*
 * Checks that a ScriptFeed hands out one line per call from a regular file and from a named pipe.
 * An empty line comes back as an empty string and the lack of a complete line as nullopt, so
 * IsOpen is what tells a quiet pipe from a finished one.
 */
#include "engine/app/ScriptFeed.h"

#include "tests/engine/prefs/TempFolder.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {
namespace {

TEST(ScriptFeedTest, AFileGivesOneLinePerCallUpToItsUnfinishedLastLine) {
    test::TempFolder folder;
    const auto file = folder.Path() / "script.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the feed opens it.
    std::ofstream(file) << "state\n\nquit";
    ScriptFeed feed;
    ASSERT_TRUE(feed.Open(file));
    EXPECT_EQ(feed.NextLine(), "state");
    EXPECT_EQ(feed.NextLine(), "");
    EXPECT_EQ(feed.NextLine(), "quit");
    EXPECT_EQ(feed.NextLine(), std::nullopt);
    EXPECT_FALSE(feed.IsOpen());
    EXPECT_FALSE(ScriptFeed().Open(folder.Path() / "missing.txt"));
}

// The window asks every frame: a pipe with nothing (or half a line) in it
// must answer at once, or the game would freeze between a tool's commands.
TEST(ScriptFeedTest, APipeNeverHoldsTheCallerAndEndsWhenItsWriterCloses) {
    test::TempFolder folder;
    const auto pipe = folder.Path() / "commands";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing alone would block until a reader appears, and the feed opens only
    // later; read-write returns at once on Linux.
    const int writer = ::open(pipe.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ScriptFeed feed;
    ASSERT_TRUE(feed.Open(pipe));
    const auto send = [writer](std::string_view text) {
        ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };

    EXPECT_EQ(feed.NextLine(), std::nullopt);
    send("sta");
    EXPECT_EQ(feed.NextLine(), std::nullopt) << "half a line waits for its end";
    send("te\nlocate Canvas\n");
    EXPECT_EQ(feed.NextLine(), "state");
    EXPECT_EQ(feed.NextLine(), "locate Canvas");
    EXPECT_EQ(feed.NextLine(), std::nullopt);
    EXPECT_TRUE(feed.IsOpen());

    // This text has no line end, so closing the writer is what completes it and ends the feed.
    send("quit");
    ::close(writer);
    EXPECT_EQ(feed.NextLine(), "quit");
    EXPECT_FALSE(feed.IsOpen());
}

} // namespace
} // namespace rr
