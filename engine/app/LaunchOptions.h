#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rr {

// What the command line asked for.
struct LaunchOptions {
    bool help = false;
    bool headless = false;
    bool offline = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    std::uint32_t seed = 1;

    // Parses argv; on a bad option returns nullopt with a one-line reason.
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& outError);
    static std::string HelpText();
    // --data-dir, else $RINGROAD_DATA_DIR, else $XDG_DATA_HOME/ringroad, else ~/.local/share/ringroad.
    std::filesystem::path ResolveDataDir() const;
};

} // namespace rr
