#pragma once

#include "game/content/LevelFile.h"

#include <filesystem>
#include <string_view>
#include <vector>

class ObjectPooling;

// Fills the asset catalogue from the shipped content.
class CatalogueLoader {
public:
    static constexpr int kChallengeCount = 20;

    // Loads prefix_000.json … prefix_(count-1).json from dir, in order.
    // Throws ContentError (file and field) on the first bad or missing file.
    static std::vector<LevelFile> LoadLevels(const std::filesystem::path& dir, std::string_view prefix,
                                             int count);

    // Fills pool with every template of the catalogue: the 71 levels and 20
    // challenges from assetsDir (levels/, challenges/), the car models (14 skins
    // × 3 lengths × variants), 9 pedestrians, 8 environments × 7 lot sizes,
    // 14 trails, the coin effect and the icons. Level and challenge files are
    // read and checked here; their layouts, the car models and environments
    // are entries built on first use; the rest is built here. Throws
    // ContentError; nothing in pool is changed when it does.
    static void Load(ObjectPooling& pool, const std::filesystem::path& assetsDir);
};
