#pragma once

#include "engine/app/LaunchOptions.h"

#include <functional>

namespace rr {

class AutomationServer;
class EngineCommands;
class FrameLoop;
class Preferences;

// What the game gets to build its scene and register its own commands.
struct GameContext {
    const LaunchOptions& options;
    FrameLoop& loop;
    Preferences& prefs;
    AutomationServer& automation;
    EngineCommands& commands;
};

// The executable's main: parses the command line, sets up the log, the random
// source, the wall clock, reachability and the saved state, lets the game build
// its scene, then runs until the end. Returns the process exit code. Content
// or settings that fail to load (a thrown std::exception from setup) end the
// run with the message on stderr and exit code 1.
class Application {
public:
    using GameSetup = std::function<void(GameContext&)>;
    static int Main(int argc, const char* const* argv, const GameSetup& setup);

private:
    static int RunHeadless(const LaunchOptions& options, const GameSetup& setup);
};

} // namespace rr
