#pragma once

#include <filesystem>
#include <string_view>

// Where the game's files are: levels/, challenges/, data/ (the game's data
// tables) and config/ (settings) under one assets directory. Every loader
// finds its files here, so one environment variable moves them all.
class AssetPaths {
public:
    // The assets directory, the first of: $RINGROAD_ASSETS (taken as it is),
    // $RR_SOURCE_DIR/assets, the first "assets" holding levels/level_000.json
    // walking up from the working directory and then from the executable's
    // directory, the assets/ of the source tree the game was built from.
    // Empty when none is found (the caller reports it).
    static std::filesystem::path Root();
    // A path under the assets directory: Resolve("data/tasks.json"). Throws
    // ContentError naming relative when there is no assets directory.
    static std::filesystem::path Resolve(std::string_view relative);
};
