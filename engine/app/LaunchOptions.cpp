#include "engine/app/LaunchOptions.h"

#include "engine/app/AutomationServer.h"

#include <cstdlib>
#include <limits>
#include <string_view>

namespace rr {

namespace {

std::optional<LaunchOptions::Size> ParseSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    long long width = 0;
    long long height = 0;
    if (!AutomationArgs::ParseInt(text.substr(0, cross), width) ||
        !AutomationArgs::ParseInt(text.substr(cross + 1), height)) {
        return std::nullopt;
    }
    const auto fits = [](long long side) {
        return side >= LaunchOptions::kMinSide && side <= LaunchOptions::kMaxSide;
    };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return LaunchOptions::Size{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& outError) {
    LaunchOptions options;
    bool atGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                outError = std::string(option) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--offline") {
            options.offline = true;
        } else if (option == "--scene") {
            const auto name = value();
            if (!name) {
                return std::nullopt;
            }
            options.scene = std::string(*name);
        } else if (option == "--script") {
            const auto file = value();
            if (!file) {
                return std::nullopt;
            }
            options.script = std::filesystem::path(*file);
        } else if (option == "--data-dir") {
            const auto dir = value();
            if (!dir) {
                return std::nullopt;
            }
            options.dataDir = std::filesystem::path(*dir);
        } else if (option == "--seed") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            long long seed = 0;
            if (!AutomationArgs::ParseInt(*text, seed) || seed < 0 ||
                seed > std::numeric_limits<std::uint32_t>::max()) {
                outError =
                    "--seed takes a whole number from 0 to 4294967295, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (option == "--screenshot") {
            const auto file = value();
            if (!file) {
                return std::nullopt;
            }
            options.screenshot = std::filesystem::path(*file);
        } else if (option == "--at") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            double seconds = 0.0;
            if (!AutomationArgs::ParseDouble(*text, seconds) ||
                !(seconds >= 0.0 && seconds <= kMaxScreenshotAt)) {
                outError = "--at takes seconds from 0 to 86400, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.screenshotAt = seconds;
            atGiven = true;
        } else if (option == "--size") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            const auto size = ParseSize(*text);
            if (!size) {
                outError = "--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSide) +
                           " to " + std::to_string(kMaxSide) + ", not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.size = size;
        } else {
            outError = "unknown option '" + std::string(option) + "' (see --help)";
            return std::nullopt;
        }
    }
    if (options.screenshot && options.headless) {
        outError = "--screenshot renders and --headless does not; choose one";
        return std::nullopt;
    }
    if (atGiven && !options.screenshot) {
        outError = "--at goes with --screenshot FILE";
        return std::nullopt;
    }
    return options;
}

std::string LaunchOptions::HelpText() {
    return "usage: ringroad [options]\n"
           "  (no mode)         open the game's window (needs a display)\n"
           "  --headless        run without a window, driven by the automation protocol on stdin\n"
           "  --screenshot FILE render offscreen (no display needed) and write the frame to FILE as PNG\n"
           "  --at SECONDS      with --screenshot: game time to run before the shot (default 0)\n"
           "  --size WxH        pixel size of the window or the screenshot (default 540x960)\n"
           "  --script FILE     read automation commands from FILE instead of stdin; in the window,\n"
           "                    one command per frame; with --screenshot, all before the shot\n"
           "  --seed N          seed of the random source (default 1)\n"
           "  --scene NAME      the scene to run: game (default) or demo\n"
           "  --data-dir DIR    where the saved game lives (default $RINGROAD_DATA_DIR,\n"
           "                    else $XDG_DATA_HOME/ringroad, else ~/.local/share/ringroad)\n"
           "  --offline         behave as if the network were unreachable\n"
           "  --help            show this text\n";
}

std::filesystem::path LaunchOptions::ResolveDataDir() const {
    if (dataDir) {
        return *dataDir;
    }
    if (const char* env = std::getenv("RINGROAD_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "ringroad";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "ringroad";
}

} // namespace rr
