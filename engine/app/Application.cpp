#include "engine/app/Application.h"

#include "engine/app/ApplicationEvents.h"
#include "engine/app/ApplicationSettings.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FramePacer.h"
#include "engine/app/FramePump.h"
#include "engine/app/FrameRateReport.h"
#include "engine/app/ScriptFeed.h"
#include "engine/app/UiAutomation.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/NetworkReachability.h"
#include "engine/base/Random.h"
#include "engine/base/SystemClock.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/RenderQualityGovernor.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Screen.h"
#include "engine/scene/UnusedAssets.h"
#include "engine/timing/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <utility>

namespace rr {
namespace {

// Start-up is measured from here (static initialisation, before main).
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double Seconds(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration<double>(at - kProgramStart).count();
}

bool HasDisplay() {
    if (FramePump::InBrowser()) {
        return true;
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

bool WriteFrame(Renderer& renderer, const std::filesystem::path& file, std::string& outError) {
    const Bitmap frame = renderer.RenderToBitmap(Screen::Width(), Screen::Height());
    if (frame.Empty()) {
        outError = "the frame could not be drawn (see the log)";
        return false;
    }
    return frame.WritePng(file, outError);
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
    if (!options->headless && !options->screenshot && !HasDisplay()) {
        std::cerr << "ringroad: no display found (DISPLAY is not set); run with --headless\n";
        return 1;
    }
    try {
        return Run(*options, setup);
    } catch (const std::exception& failure) {
        std::cerr << "ringroad: " << failure.what() << '\n';
        return 1;
    }
}

int Application::Run(const LaunchOptions& options, const GameSetup& setup) {
    // Standard output carries the protocol; the log goes to stderr.
    const bool windowed = !options.headless && !options.screenshot;
    std::string dataError;
    const auto dataDir = options.ResolveDataDir(dataError);
    if (!dataDir) {
        std::cerr << "ringroad: " << dataError << '\n';
        return 1;
    }

    // The display comes first: a run that cannot render ends before it
    // touches the saved state. Declared before the loop, so the scene goes
    // first and the renderer before its context.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (!options.headless) {
        WindowSettings settings;
        settings.offscreen = !windowed;
        if (options.size) {
            settings.width = options.size->width;
            settings.height = options.size->height;
        }
        std::string error;
        window = Window::Open(settings, error);
        if (!window) {
            std::cerr << "ringroad: " << error
                      << (windowed ? "; run with --headless\n"
                                   : " (offscreen rendering needs EGL, libegl-mesa0)\n");
            return 1;
        }
        renderer = Renderer::Create();
        if (!renderer) {
            std::cerr << "ringroad: cannot render with this OpenGL driver (see the line above)\n";
            return 1;
        }
        Log::Info("Rendering with " + Renderer::DriverDescription());
    } else if (options.size) {
        Screen::SetSize(options.size->width, options.size->height);
    }

    Random::InitState(options.SeedOr(std::random_device{}()));
    if (options.offline) {
        NetworkReachability::SetOverride(false);
    }
    // Headless and screenshot runs are reproducible: their wall clock starts at
    // the system time and moves only when told. The window keeps real time.
    ManualClock clock(SystemClock().NowUtc());
    if (!windowed) {
        WallClock::SetCurrent(&clock);
    }

    const std::filesystem::path saveFile = *dataDir / "prefs.db";
    Log::Info("Saved game: " + saveFile.string());
    auto store = SqlitePreferenceStore::Open(saveFile);
    Preferences prefs(*store);
    Preferences::Install(&prefs);

    // Only a window with somewhere to play is heard; headless and screenshot
    // runs, and a window without audio hardware, keep sources' state only.
    AudioDevice audio(windowed ? AudioDevice::Mode::Heard : AudioDevice::Mode::Headless);

    int exitCode = 0;
    {
        FrameLoop loop;
        const auto started = std::chrono::steady_clock::now();
        loop.SetAfterFrame([&store, started] {
            const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
            store->MaintainBackup(real.count());
        });
        AutomationServer automation;
        EngineCommands commands(automation, loop, prefs, windowed ? nullptr : &clock);
        RegisterUiAutomation(commands);
        if (renderer) {
            commands.SetScreenshooter([&renderer](const std::filesystem::path& file, std::string& outError) {
                return WriteFrame(*renderer, file, outError);
            });
        }
        const auto lowMemory = ApplicationEvents::OnLowMemory([] {
            Log::Info("Low memory: " + std::to_string(UnusedAssets::Unload()) + " unused assets freed");
        });
        GameContext context{options, loop, loop.GetScenes(), prefs, automation, commands, renderer.get()};
        setup(context);
        loop.GetScenes().Start(options.scene);

        if (windowed) {
            exitCode = RunWindow(options, loop, automation, *window, *renderer);
        } else if (options.screenshot) {
            exitCode = RunScreenshot(options, loop, automation, *renderer);
        } else if (options.script) {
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
    // The UI's hook points into the scene that is gone now.
    Renderer::SetOverlay({});
    prefs.Save();
    Preferences::Install(nullptr);
    WallClock::SetCurrent(nullptr);
    return exitCode;
}

int Application::RunWindow(const LaunchOptions& options, FrameLoop& loop, AutomationServer& automation,
                           Window& window, Renderer& renderer) {
    ScriptFeed script;
    if (options.script && !script.Open(*options.script)) {
        Log::Error("Cannot read the script " + options.script->string());
        return 1;
    }
    // The live window's scene follows the machine's pace; pictures taken
    // (screenshots, the automation's `screenshot`) stay at full quality.
    const glm::ivec2 opening = window.DrawableSize();
    RenderQualityGovernor::Rules rules;
    rules.floorScale = RenderQualityGovernor::FloorFor(std::min(opening.x, opening.y));
    rules.windowSeconds = rules.windowFrames * ApplicationSettings::TargetFrameSeconds();
    RenderQualityGovernor governor(rules);
    const bool adaptive = !options.renderScale;
    RenderQuality quality;
    if (options.renderScale) {
        quality = {*options.renderScale, *options.renderScale < 1.0f};
    }
    // Frames run by an automation command (advance, click) are shown too.
    loop.SetRenderer([&window, &renderer, &quality, first = true]() mutable {
        if (window.IsMinimized()) {
            return;
        }
        const glm::ivec2 size = window.DrawableSize();
        renderer.Render(size.x, size.y, quality);
        window.Present();
        if (std::exchange(first, false)) {
            const std::chrono::duration<double, std::milli> startUp =
                std::chrono::steady_clock::now() - kProgramStart;
            Log::Info("First frame presented " + std::to_string(std::lround(startUp.count())) +
                      " ms after start");
        }
    });

    using Clock = std::chrono::steady_clock;
    const Clock::time_point opened = Clock::now();
    Clock::time_point last =
        opened - std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(ApplicationSettings::TargetFrameSeconds()));
    FrameRateReport report;
    FramePacer pacer;
    // The report counts from the first frame the script leaves alone: its
    // commands set the scene up (a level built, a dialog closed), and the
    // report measures how that scene runs.
    std::optional<Clock::time_point> measuringSince;
    FramePump::Run([&]() {
        if (!window.PumpEvents(&loop.GetPointerRouter()) || automation.QuitRequested()) {
            return false;
        }
        // The window stays open after the script's end, until it is closed.
        const std::optional<std::string> line = script.NextLine();
        if (line) {
            const std::string answer = automation.Execute(*line);
            if (!answer.empty()) {
                std::cout << answer << std::endl;
            }
            if (automation.QuitRequested()) {
                return false;
            }
        }
        const Clock::time_point now = Clock::now();
        const std::chrono::duration<double> delta = now - last;
        last = now;
        if (!measuringSince && !line) {
            measuringSince = now;
        } else if (measuringSince) {
            const double measured = std::chrono::duration<double>(now - *measuringSince).count();
            if (options.fpsReport && measured >= options.fpsSettle + *options.fpsReport) {
                return false;
            }
            if (measured - delta.count() >= options.fpsSettle) { // began after the settling
                report.Add(delta.count(), quality);
            }
        }
        loop.RunFrame(static_cast<float>(delta.count()));

        // The work of the frame, not the pacing after it, tells whether the
        // machine keeps up.
        const Clock::time_point end = Clock::now();
        const std::chrono::duration<double> spent = end - last;
        if (adaptive) {
            quality = governor.OnFrame(spent.count(), ApplicationSettings::TargetFrameSeconds());
        }
        // Vsync usually holds the frame; where it does not (or while
        // minimised, or below the refresh rate) rest until the frame's
        // deadline rather than spin.
        FramePump::Rest(pacer.Rest(Seconds(last), Seconds(end), ApplicationSettings::TargetFrameSeconds()));
        return true;
    });
    loop.SetRenderer({});
    if (options.fpsReport) {
        std::cout << report.Line() << std::endl;
    }
    return 0;
}

int Application::RunScreenshot(const LaunchOptions& options, FrameLoop& loop, AutomationServer& automation,
                               Renderer& renderer) {
    if (options.script) {
        std::ifstream script(*options.script);
        if (!script) {
            Log::Error("Cannot read the script " + options.script->string());
            return 1;
        }
        automation.RunSession(script, std::cout);
    }
    long long frames = std::llround(options.screenshotAt / FrameLoop::kHeadlessFrame);
    // Every Start and a first Update have run before anything is shown.
    if (frames == 0 && Time::FrameCount() == 0) {
        frames = 1;
    }
    loop.RunFrames(frames);
    std::string error;
    if (!WriteFrame(renderer, *options.screenshot, error)) {
        std::cerr << "ringroad: " << error << '\n';
        return 1;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", Time::Now());
    Log::Info("Wrote " + options.screenshot->string() + " (" + std::to_string(Screen::Width()) + "x" +
              std::to_string(Screen::Height()) + ", " + seconds + " s of game time)");
    return 0;
}

} // namespace rr
