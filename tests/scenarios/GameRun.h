#pragma once

// Runs the real executable headless over a script and reads its answers, one
// JSON line each, as bots and QA scripts do.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct GameRun {
    std::vector<nlohmann::json> answers;
    int exitCode = -1;
};

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("ringroad-scenario-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Whether a list of names in an answer ("dialogs") holds name.
inline bool Has(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Past the level that unlocks the modes (its hand seen), after a reload, with
// a connection and the login calendar closed: the mode dialog opened and its
// button pressed, 10 answers.
inline std::string OpenFromModeDialog(const std::string& button) {
    return "prefs-set LEVEL int 5\n"
           "prefs-set TUTOR_MINIGAME int 1\n"
           "scene-reload\n"
           "network on\n"
           "loading-skip\n"
           "login close\n"
           "click Canvas/groupBtn/btnMiniGame\n"
           "advance 0.2\n"
           "click Canvas/dialogMiniGame/Panel/" +
           button + "\nadvance 0.2\n";
}

// How a run is started: its data folder (given as is, whatever is there),
// where its script is written, a shell prefix run before the executable
// (limits, another user) and where the game's log goes.
struct GameLaunch {
    std::filesystem::path dataDir;
    std::filesystem::path scriptFile;
    std::string prefix;
    std::string extra;
    std::filesystem::path log = "/dev/null";
};

inline GameRun Launch(const GameLaunch& launch, const std::string& script) {
    std::ofstream(launch.scriptFile) << script;
    const std::string command = launch.prefix + std::string(RINGROAD_EXECUTABLE) + " --headless --data-dir " +
                                launch.dataDir.string() + " --script " + launch.scriptFile.string() + " " +
                                launch.extra + " 2>" + launch.log.string();
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 65536> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.answers.push_back(nlohmann::json::parse(buffer.data()));
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline GameRun RunGame(const std::filesystem::path& dataDir, const std::string& script,
                       const std::string& extra = "") {
    return Launch({dataDir, dataDir / "script.txt", "", extra}, script);
}
