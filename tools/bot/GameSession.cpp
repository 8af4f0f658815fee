/*
 * Runs the game as a child process and talks to it over two pipes in lockstep: Send writes a line
 * and blocks until a line comes back. A game that could not start or has ended shows up as an
 * "ok": false answer, not as an exception. Quit closes the pipes and collects the exit status, and
 * the destructor calls it too, so no child is left behind.
 */
#include "tools/bot/GameSession.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using nlohmann::json;

GameSession::GameSession(const std::filesystem::path& executable, const std::filesystem::path& dataDir) {
    // Writing to a game that has died then fails with an error Send can report; by default the
    // signal would end the bot.
    std::signal(SIGPIPE, SIG_IGN);
    int toGame[2];
    int fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
        return;
    }
    const std::string program = executable.string();
    const std::string dir = dataDir.string();
    mLog = dataDir / "game.log";
    const std::string log = mLog.string();
    mPid = fork();
    if (mPid == 0) {
        dup2(toGame[0], STDIN_FILENO);
        dup2(fromGame[1], STDOUT_FILENO);
        const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (logFile >= 0) {
            dup2(logFile, STDERR_FILENO);
        }
        // The copies on 0 to 2 stay. If the child kept the write end of its own stdin, it would
        // never see end of file when the bot closes its side.
        for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1], logFile}) {
            if (fd > STDERR_FILENO) {
                close(fd);
            }
        }
        execl(program.c_str(), program.c_str(), "--headless", "--seed", "1", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the bot's exit handlers and inherited stdio
        // buffers; Quit then answers 127.
        _exit(127);
    }
    close(toGame[0]);
    // With this end still open here, getline would block forever after the game's death instead of
    // reading end of file.
    close(fromGame[1]);
    mToGame = fdopen(toGame[1], "w");
    mFromGame = fdopen(fromGame[0], "r");
}

GameSession::~GameSession() {
    Quit();
    std::free(mLine);
}

int GameSession::Quit() {
    if (mToGame != nullptr) {
        std::fputs("quit\n", mToGame);
        std::fclose(mToGame);
        mToGame = nullptr;
    }
    if (mFromGame != nullptr) {
        std::fclose(mFromGame);
        mFromGame = nullptr;
    }
    if (mPid > 0) {
        int status = 0;
        waitpid(mPid, &status, 0);
        // Ended by signal 9, the game gives 137.
        mExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Marks the child as collected, so a second call does not wait again and returns the
        // stored status.
        mPid = -1;
    }
    return mExitStatus;
}

long GameSession::ResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; strtol passes over the blanks and stops at the
            // unit.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

json GameSession::Send(const std::string& command) {
    ++mCommands;
    // getline allocates mLine and grows it as needed; the buffer is reused between calls and freed
    // in the destructor.
    if (mToGame == nullptr || std::fprintf(mToGame, "%s\n", command.c_str()) < 0 ||
        std::fflush(mToGame) != 0 || getline(&mLine, &mCapacity, mFromGame) < 0) {
        return {{"ok", false}, {"error", "the game is gone (after '" + command + "')"}};
    }
    // Parsing without exceptions: bad text gives a discarded value, answered as an error with the
    // line in it.
    json answer = json::parse(mLine, nullptr, false);
    if (answer.is_discarded()) {
        return {{"ok", false}, {"error", std::string("unreadable answer: ") + mLine}};
    }
    if (answer.contains("frame")) {
        mFrame = answer["frame"].get<long long>();
    }
    return answer;
}

std::string GameSession::LogTail(std::size_t lines) const {
    std::ifstream in(mLog);
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) {
        if (line == "[info] Drag") {
            continue; // every pointer move on a car
        }
        kept.push_back(line);
        // Holds at most `lines` entries by dropping the oldest, so the whole log is never in
        // memory.
        if (kept.size() > lines) {
            kept.erase(kept.begin());
        }
    }
    std::string tail;
    for (const std::string& line : kept) {
        tail += "\n    " + line;
    }
    return tail;
}
