#include "engine/app/Application.h"

#include "engine/app/AutomationServer.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/NetworkReachability.h"
#include "engine/base/Random.h"
#include "engine/base/SystemClock.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace rr {
namespace {

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

int Application::Main(int argc, const char* const* argv, const GameSetup& setup) {
    std::string error;
    const auto options = LaunchOptions::Parse(argc, argv, error);
    if (!options) {
        std::cerr << "ringroad: " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << LaunchOptions::HelpText();
        return 0;
    }
    if (!options->headless) {
        std::cerr << (HasDisplay()
                          ? "ringroad: this build has no window yet; run it with --headless\n"
                          : "ringroad: no display found (DISPLAY is not set); run with --headless\n");
        return 1;
    }
    try {
        return RunHeadless(*options, setup);
    } catch (const std::exception& failure) {
        std::cerr << "ringroad: " << failure.what() << '\n';
        return 1;
    }
}

int Application::RunHeadless(const LaunchOptions& options, const GameSetup& setup) {
    // Standard output carries the protocol; the log goes to stderr.
    Random::InitState(options.seed);
    if (options.offline) {
        NetworkReachability::SetOverride(false);
    }
    ManualClock clock(SystemClock().NowUtc());
    WallClock::SetCurrent(&clock);

    const std::filesystem::path dataDir = options.ResolveDataDir();
    auto store = SqlitePreferenceStore::Open(dataDir / "prefs.db");
    Preferences prefs(*store);
    Preferences::Install(&prefs);

    int exitCode = 0;
    {
        FrameLoop loop;
        const auto started = std::chrono::steady_clock::now();
        loop.SetAfterFrame([&store, started] {
            const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
            store->MaintainBackup(real.count());
        });
        AutomationServer automation;
        EngineCommands commands(automation, loop, prefs, &clock);
        GameContext context{options, loop, prefs, automation, commands};
        setup(context);

        if (options.script) {
            std::ifstream script(*options.script);
            if (!script) {
                Log::Error("Cannot read the script " + options.script->string());
                exitCode = 1;
            } else {
                automation.RunSession(script, std::cout);
            }
        } else {
            automation.RunSession(std::cin, std::cout);
        }
    }
    prefs.Save();
    Preferences::Install(nullptr);
    WallClock::SetCurrent(nullptr);
    return exitCode;
}

} // namespace rr
