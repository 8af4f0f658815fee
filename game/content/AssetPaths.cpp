/*
 * Finds the assets directory by trying a fixed list of places and joins relative names to it.
 * HoldsLevels is the test for a searched directory, SearchUp applies it to a starting point and
 * its parents, and Root returns the first hit. Nothing is cached, so each Resolve repeats the
 * search.
 */
#include "game/content/AssetPaths.h"

#include "game/content/ContentError.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace {

bool HoldsLevels(const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::is_regular_file(dir / "levels" / "level_000.json", error);
}

std::filesystem::path SearchUp(std::filesystem::path from) {
    // At most eight directories are tried, the start and seven parents.
    for (int depth = 0; depth < 8 && !from.empty(); ++depth) {
        if (HoldsLevels(from / "assets")) {
            return from / "assets";
        }
        // A root directory is its own parent, which would repeat the same test until the depth ran
        // out.
        if (!from.has_parent_path() || from.parent_path() == from) {
            break;
        }
        from = from.parent_path();
    }
    return {};
}

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

std::filesystem::path AssetPaths::Root() {
    if (const char* assets = Variable("RINGROAD_ASSETS")) {
        return assets;
    }
    if (const char* source = Variable("RR_SOURCE_DIR");
        source != nullptr && HoldsLevels(std::filesystem::path(source) / "assets")) {
        return std::filesystem::path(source) / "assets";
    }
    std::error_code error;
    // With the error_code overload a failure gives an empty path, for which SearchUp returns
    // empty, and the next place is tried.
    if (auto found = SearchUp(std::filesystem::current_path(error)); !found.empty()) {
        return found;
    }
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        if (auto found = SearchUp(executable.parent_path()); !found.empty()) {
            return found;
        }
    }
    // This file sits in game/content/ of the source tree.
    const std::filesystem::path sourceTree =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    return HoldsLevels(sourceTree) ? sourceTree : std::filesystem::path();
}

std::filesystem::path AssetPaths::Resolve(std::string_view relative) {
    const std::filesystem::path root = Root();
    if (root.empty()) {
        throw ContentError(std::string(relative), "(file)",
                           "no assets directory found; set RINGROAD_ASSETS to the game's assets/");
    }
    // relative must not be an absolute path, since operator/ would then drop root.
    return root / relative;
}
