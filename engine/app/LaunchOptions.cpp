/*
 * Turns the command line into a LaunchOptions value and settles the defaults that depend on the
 * environment. Parse reads the arguments in one pass, checks each value as it meets it, and only
 * then checks which options go together; the first error ends it with a reason in outError.
 * ResolveDataDir and SeedOr are asked afterwards, because their answers need more than the
 * arguments: environment variables and the account for the folder, a caller's entropy for the
 * seed.
 */
#include "engine/app/LaunchOptions.h"

#include "engine/app/AutomationServer.h"

#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace rr {

namespace {

// Splits at the first lowercase x, so "540x960" gives 540 and 960. Both numbers stay long long
// until the range check has passed, which keeps the narrowing to int from changing them.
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

// The value of an environment variable, or nullopt when it is unset or empty
// (an empty value counts as unset, as the XDG base directories say).
std::optional<std::filesystem::path> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// HOME, else the account's home folder; nullopt unless absolute: a relative
// home would put the save wherever the game happens to be started.
std::optional<std::filesystem::path> HomeFolder() {
    // A relative HOME is passed over rather than reported, and the account's entry is tried next.
    if (const auto home = Variable("HOME"); home && home->is_absolute()) {
        return home;
    }
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // path before returning.
    const passwd* account = ::getpwuid(::geteuid());
    if (account != nullptr && account->pw_dir != nullptr &&
        std::filesystem::path(account->pw_dir).is_absolute()) {
        return std::filesystem::path(account->pw_dir);
    }
    return std::nullopt;
}

} // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& outError) {
    LaunchOptions options;
    // The default time is 0 too, so the value alone could not tell "--at 0" from no --at; the
    // pairing check below needs this flag.
    bool atGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Moves i onto the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: "--scene --offline" names a scene "--offline".
        // The view points into argv and stays valid after the lambda returns.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                outError = std::string(option) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // A count of seconds up to a day: from 0, or above 0 when zero means nothing.
        const auto seconds = [&](bool zeroAllowed) -> std::optional<double> {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            double parsed = 0.0;
            // The range is written as a negated "inside" test so that NaN, which fails every
            // comparison, is refused; testing for "outside" would let it through.
            if (!AutomationArgs::ParseDouble(*text, parsed) ||
                !((zeroAllowed ? parsed >= 0.0 : parsed > 0.0) && parsed <= kMaxScreenshotAt)) {
                outError = std::string(option) + " takes seconds " +
                           (zeroAllowed ? "from 0 to 86400" : "above 0 up to 86400") + ", not '" +
                           std::string(*text) + "'";
                return std::nullopt;
            }
            return parsed;
        };
        if (option == "--help" || option == "-h") {
            // Parsing goes on after the help flag, so a bad option later in the line still fails.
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
            // An empty variable falls through to the next default, but an empty value given by
            // hand is an error.
            if (dir->empty()) {
                outError = "--data-dir needs a folder, not an empty value";
                return std::nullopt;
            }
            options.dataDir = std::filesystem::path(*dir);
        } else if (option == "--seed") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            long long seed = 0;
            // Compared as long long before the cast; otherwise 4294967296 would wrap to seed 0.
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
            const auto at = seconds(true);
            if (!at) {
                return std::nullopt;
            }
            options.screenshotAt = *at;
            atGiven = true;
        } else if (option == "--fps-report") {
            // Stored straight into the optional: a failed read leaves it empty, and the
            // half-filled options are dropped with the nullopt.
            options.fpsReport = seconds(false);
            if (!options.fpsReport) {
                return std::nullopt;
            }
        } else if (option == "--fps-settle") {
            const auto settle = seconds(true);
            if (!settle) {
                return std::nullopt;
            }
            options.fpsSettle = *settle;
        } else if (option == "--render-scale") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            double scale = 0.0;
            // Negated for the same reason as in the seconds helper: NaN is refused.
            if (!AutomationArgs::ParseDouble(*text, scale) || !(scale >= 0.25 && scale <= 1.0)) {
                outError = "--render-scale takes a scale from 0.25 to 1, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.renderScale = static_cast<float>(scale);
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
    // Combinations are checked only after the loop, so the order of options does not matter: "--at
    // 5 --screenshot a.png" is accepted.
    if (options.screenshot && options.headless) {
        outError = "--screenshot renders and --headless does not; choose one";
        return std::nullopt;
    }
    if (options.fpsReport && (options.headless || options.screenshot)) {
        outError = "--fps-report measures the window; it goes with neither --headless nor --screenshot";
        return std::nullopt;
    }
    // Tests the value, not whether the option was given, so "--fps-settle 0" passes without
    // --fps-report, while "--at 0" without --screenshot does not.
    if (options.fpsSettle > 0.0 && !options.fpsReport) {
        outError = "--fps-settle goes with --fps-report SECONDS";
        return std::nullopt;
    }
    if (atGiven && !options.screenshot) {
        outError = "--at goes with --screenshot FILE";
        return std::nullopt;
    }
    return options;
}

// Defaults and ranges are spelled out here as plain text, so a change to the limits in Parse, the
// seed rule in SeedOr or the folder order in ResolveDataDir must be made here as well.
std::string LaunchOptions::HelpText() {
    return "usage: ringroad [options]\n"
           "  (no mode)         open the game's window (needs a display)\n"
           "  --headless        run without a window, driven by the automation protocol on stdin\n"
           "  --screenshot FILE render offscreen (no display needed) and write the frame to FILE as PNG\n"
           "  --at SECONDS      with --screenshot: game time to run before the shot (default 0)\n"
           "  --size WxH        pixel size of the window or the screenshot (default 540x960)\n"
           "  --script FILE     read automation commands from FILE instead of stdin; in the window,\n"
           "                    one command per frame; with --screenshot, all before the shot\n"
           "  --fps-report S    in the window: from the first frame the script leaves idle, count\n"
           "                    S seconds of frames, then close and print their rate, frame-time\n"
           "                    percentiles and the 3D scene's render scale\n"
           "  --fps-settle S    with --fps-report: leave the first S seconds of those frames out\n"
           "                    (shaders compiling, the render scale adapting)\n"
           "  --render-scale S  in the window: draw the 3D scene at scale S (0.25 to 1) instead of\n"
           "                    following the frame rate\n"
           "  --seed N          seed of the random source (default 1 headless and\n"
           "                    for screenshots, a fresh one in the window)\n"
           "  --scene NAME      the scene to run: game (default) or demo\n"
           "  --data-dir DIR    where the saved game lives (default $RINGROAD_DATA_DIR,\n"
           "                    else $XDG_DATA_HOME/ringroad, else ~/.local/share/ringroad)\n"
           "  --offline         behave as if the network were unreachable\n"
           "  --help            show this text\n";
}

std::optional<std::filesystem::path> LaunchOptions::ResolveDataDir(std::string& outError) const {
    // A folder the user named may be relative: it means the current one.
    std::optional<std::filesystem::path> named = dataDir ? dataDir : Variable("RINGROAD_DATA_DIR");
    // A named folder ends the search: if it cannot be resolved the call fails instead of falling
    // back to a default, which would put the save somewhere the user did not choose.
    if (named) {
        std::error_code error;
        // The error_code overload reports failure without throwing. The path need not exist; the
        // folder is neither created nor checked here.
        std::filesystem::path absolute = std::filesystem::absolute(*named, error);
        if (error) {
            outError = "cannot resolve the data folder " + named->string() + " (" + error.message() + ")";
            return std::nullopt;
        }
        return absolute;
    }
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the home folder is used.
    if (const auto xdg = Variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "ringroad";
    }
    if (const auto home = HomeFolder()) {
        return *home / ".local" / "share" / "ringroad";
    }
    outError = "cannot tell where to keep the saved game: HOME is not an absolute folder; "
               "pass --data-dir DIR or set RINGROAD_DATA_DIR";
    return std::nullopt;
}

std::uint32_t LaunchOptions::SeedOr(std::uint32_t entropy) const {
    // Tests that a seed was given, not its value, so "--seed 0" is honoured.
    if (seed) {
        return *seed;
    }
    // The condition covers both modes, since || binds tighter than ?:. A script in the window
    // still gets entropy unless --seed is given.
    return headless || screenshot ? 1u : entropy;
}

} // namespace rr
