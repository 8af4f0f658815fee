#pragma once

#include "engine/app/LaunchOptions.h"

#include <functional>

namespace rr {

class AutomationServer;
class EngineCommands;
class FrameLoop;
class Preferences;
class Renderer;
class SceneLoader;
class Window;

// What the game gets to register its scenes, start-up hooks and commands.
struct GameContext {
    const LaunchOptions& options;
    FrameLoop& loop;
    SceneLoader& scenes;
    Preferences& prefs;
    AutomationServer& automation;
    EngineCommands& commands;
    // The renderer of a window or screenshot run (for pictures the game makes
    // itself); nullptr headless.
    Renderer* renderer = nullptr;
};

// The executable's main: parses the command line, sets up the log, the random
// source, the wall clock, reachability and the saved state, lets the game
// register its scenes and start-up hooks (setup), runs the hooks and loads the
// scene --scene names, then runs until the end. The low-memory warning frees
// the assets nothing uses. Returns the process exit code. Content or settings
// that fail to load, or an unknown scene (a thrown std::exception from setup,
// a hook or a builder) end the run with the message on stderr and exit code 1.
//
// Run modes:
//   window      (no mode flag) the game in its window until it is closed, with
//               real frame times; --script commands run one per frame. Without
//               a display: one line on stderr, exit 1.
//   --headless  no window, no GL; the automation protocol on stdin or --script,
//               frames of exactly 1/60 s, a manual wall clock.
//   --screenshot FILE  offscreen (SDL's offscreen driver and EGL, no display):
//               as headless it runs the --script, then --at seconds of 1/60 s
//               frames, then writes the frame as a PNG. Exit 1 with one line
//               when it cannot render or write.
class Application {
public:
    using GameSetup = std::function<void(GameContext&)>;
    static int Main(int argc, const char* const* argv, const GameSetup& setup);

private:
    static int Run(const LaunchOptions& options, const GameSetup& setup);
    static int RunWindow(const LaunchOptions& options, FrameLoop& loop, AutomationServer& automation,
                         Window& window, Renderer& renderer);
    static int RunScreenshot(const LaunchOptions& options, FrameLoop& loop, AutomationServer& automation,
                             Renderer& renderer);
};

} // namespace rr
