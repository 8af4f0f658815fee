#pragma once

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>

// One `ringroad --headless` process spoken to through its stdin and stdout:
// one command line out, one JSON line back. The game's log goes to game.log
// in its data directory; the frame count is taken from the answers.
class GameSession {
public:
    // Starts the game on a data directory (which must exist), seeded so that
    // every run plays the same.
    GameSession(const std::filesystem::path& executable, const std::filesystem::path& dataDir);
    // Quits the game unless Quit already did.
    ~GameSession();

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sends one command and returns its answer; an answer with "ok" false and
    // an "error" when the game refused it or is gone.
    nlohmann::json Send(const std::string& command);

    // Sends "quit", waits for the game to end and answers its exit status
    // (128 + the signal when a signal ended it); later calls answer the same.
    int Quit();

    // The game's resident memory as the kernel counts it (VmRSS), in KiB; 0
    // when it cannot be read.
    long ResidentKiB() const;

    // The last lines of the game's log, for a failure message.
    std::string LogTail(std::size_t lines) const;

    // Frame count as of the last answer that told it.
    long long Frame() const { return mFrame; }
    long long Commands() const { return mCommands; }

private:
    std::filesystem::path mLog;
    pid_t mPid = -1;
    FILE* mToGame = nullptr;
    FILE* mFromGame = nullptr;
    char* mLine = nullptr;
    std::size_t mCapacity = 0;
    long long mFrame = 0;
    long long mCommands = 0;
    int mExitStatus = -1;
};
