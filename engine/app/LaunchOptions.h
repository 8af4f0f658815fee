#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rr {

// What the command line asked for. Without --headless or --screenshot the
// game opens its window.
struct LaunchOptions {
    struct Size {
        int width;
        int height;
    };
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 8192;
    static constexpr double kMaxScreenshotAt = 24.0 * 3600.0;

    bool help = false;
    bool headless = false;
    bool offline = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    // --seed N: the random source's seed; see SeedOr.
    std::optional<std::uint32_t> seed;
    // --scene NAME: which scene the game builds (the game knows the names).
    std::string scene = "game";
    // --screenshot FILE: render offscreen and write the frame as a PNG.
    std::optional<std::filesystem::path> screenshot;
    // --at SECONDS: game time run before the shot (after the script, if any).
    double screenshotAt = 0.0;
    // --size WxH: drawable size of the window or the screenshot (each side
    // kMinSide..kMaxSide); the Screen's default when absent.
    std::optional<Size> size;
    // --fps-report SECONDS: the window counts its frames from the first one
    // the script (if any) leaves without a command, closes that many seconds
    // later and prints their rate, frame-time percentiles and render scale.
    std::optional<double> fpsReport;
    // --fps-settle SECONDS: with --fps-report, the frames of the first that
    // many seconds of the count are left out of the report (the window
    // warming up: shaders compiling, the render scale adapting), and the
    // window closes that much later.
    double fpsSettle = 0.0;
    // --render-scale S: the window draws its 3-D scene at this fixed scale
    // (0.25..1; full shadows at 1) instead of following the frame rate.
    std::optional<float> renderScale;

    // The seed to start the random source with: --seed when given; else 1
    // for headless and screenshot runs, so that scripts and tests replay
    // exactly; else entropy, so that a player's window draws other bots,
    // prizes and tasks at every launch.
    std::uint32_t SeedOr(std::uint32_t entropy) const;

    // Parses argv; on a bad option, or options that do not go together
    // (--screenshot with --headless, --at without --screenshot, --fps-report
    // without the window), returns
    // nullopt with a one-line reason.
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& outError);
    static std::string HelpText();
    // The absolute folder of the saved game: --data-dir, else $RINGROAD_DATA_DIR
    // (either made absolute against the current folder), else an absolute
    // $XDG_DATA_HOME/ringroad, else ~/.local/share/ringroad with HOME or the
    // account's home folder. Empty variables count as unset. nullopt with a
    // one-line reason when no absolute home can be found.
    std::optional<std::filesystem::path> ResolveDataDir(std::string& outError) const;
};

} // namespace rr
