/*
 * Fills an ObjectPooling with the game's content. Load reads and checks the level and challenge
 * files, collects templates in local vectors and then moves these into the pool. Layouts, car
 * models and environments go in as LazyTemplate entries, which hold only a builder and its
 * arguments. Position carries meaning throughout: a level's place in its vector is its id, and
 * cars and environments are found by skin, variant or lot class.
 */
#include "game/content/CatalogueLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/ContentError.h"
#include "game/content/LevelBuilder.h"
#include "game/content/SkinCatalogue.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"

#include <array>
#include <cstdio>
#include <memory>

namespace {

// Pads to at least three digits: "level" and 7 give level_007.json, while 1000 would simply take
// four. The buffer has room for any 32-bit int.
std::string NumberedName(std::string_view prefix, int index) {
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), "%03d", index);
    return std::string(prefix) + "_" + digits.data() + ".json";
}

// Car models and environments are built when the game first asks for them.
LazyTemplate CarEntry(int skin, CarLength length, int variant) {
    // Captures by value, because the builder runs long after the loop that supplied these
    // arguments has ended.
    return LazyTemplate(
        LazyTemplate::Builder([=] { return SkinCatalogue::CarModel(skin, length, variant); }));
}

// Levels and challenges are read and checked here, so a bad file still fails
// the load, but each layout is built when it is first played.
std::vector<LazyTemplate> LayoutEntries(std::vector<LevelFile> files) {
    std::vector<LazyTemplate> entries;
    entries.reserve(files.size());
    for (LevelFile& file : files) {
        // The entry shares ownership of its file: copying the builder copies a pointer and not the
        // level, and the file lives as long as some copy may still build from it.
        entries.emplace_back(LazyTemplate::Builder([level = std::make_shared<const LevelFile>(std::move(
                                                        file))] { return LevelBuilder::Build(*level); }));
    }
    return entries;
}

} // namespace

// The result's index equals the level's id. The count must not be negative, since the cast for
// reserve would turn it into a huge size.
std::vector<LevelFile> CatalogueLoader::LoadLevels(const std::filesystem::path& dir, std::string_view prefix,
                                                   int count) {
    std::vector<LevelFile> levels;
    levels.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        LevelFile level = LoadLevelFile(dir / NumberedName(prefix, index));
        // Catches a file that was copied or renamed without changing its id: level_012.json must
        // hold id 12.
        if (level.id != index) {
            throw ContentError(level.source, "id",
                               std::to_string(level.id) + " does not match the file's number " +
                                   std::to_string(index));
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

void CatalogueLoader::Load(ObjectPooling& pool, const std::filesystem::path& assetsDir) {
    // Everything is built aside first, so a bad file leaves the pool as it was.
    std::vector<LazyTemplate> levels =
        LayoutEntries(LoadLevels(assetsDir / "levels", "level", GameManager::MAX_LEVEL));
    std::vector<LazyTemplate> challenges =
        LayoutEntries(LoadLevels(assetsDir / "challenges", "challenge", kChallengeCount));

    // Sized up front, as the loop below indexes by skin; the variants are then appended in order,
    // so a model is found at cars[variant] of its skin.
    std::vector<LongCar> longCars(SkinCatalogue::kCarSkins);
    std::vector<MediumCar> mediumCars(SkinCatalogue::kCarSkins);
    std::vector<ShortCar> shortCars(SkinCatalogue::kCarSkins);
    for (int skin = 0; skin < SkinCatalogue::kCarSkins; ++skin) {
        for (int variant = 0; variant < SkinCatalogue::kCarVariants; ++variant) {
            longCars[skin].cars.push_back(CarEntry(skin, CarLength::Long, variant));
            mediumCars[skin].cars.push_back(CarEntry(skin, CarLength::Medium, variant));
            shortCars[skin].cars.push_back(CarEntry(skin, CarLength::Short, variant));
        }
    }
    std::vector<rr::Template> mans;
    for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
        // Unlike the cars, pedestrians and trails are built right here, during the load.
        mans.push_back(SkinCatalogue::ManModel(skin));
    }
    std::vector<Envi> envis(SkinCatalogue::kLotClasses);
    // The outer index is the lot class and the inner one the skin; whoever picks an environment
    // must use the same order.
    for (int lotClass = 0; lotClass < SkinCatalogue::kLotClasses; ++lotClass) {
        for (int skin = 0; skin < SkinCatalogue::kEnviSkins; ++skin) {
            envis[lotClass].envis.emplace_back(LazyTemplate::Builder(
                [lotClass, skin] { return SkinCatalogue::Environment(lotClass, skin); }));
        }
    }
    std::vector<rr::Template> trails;
    for (int skin = 0; skin < SkinCatalogue::kTrailSkins; ++skin) {
        trails.push_back(SkinCatalogue::Trail(skin));
    }
    auto icons = [](SkinKind kind) {
        std::vector<std::uint32_t> ids;
        for (int skin = 0; skin < SkinCatalogue::Count(kind); ++skin) {
            ids.push_back(SkinCatalogue::Icon(kind, skin));
        }
        return ids;
    };

    // Nothing above this line writes to the pool, so a step that can fail on a bad file belongs
    // above it. Assigning replaces the old lists, so a second load does not double them.
    pool.levels = std::move(levels);
    pool.challenges = std::move(challenges);
    pool.longCars = std::move(longCars);
    pool.mediumCars = std::move(mediumCars);
    pool.shortCars = std::move(shortCars);
    pool.mans = std::move(mans);
    pool.envis = std::move(envis);
    pool.trails = std::move(trails);
    pool.coin = SkinCatalogue::Coin();
    pool.bump = SkinCatalogue::Bump();
    pool.crash = SkinCatalogue::Crash();
    pool.carImg = icons(SkinKind::Car);
    pool.manImg = icons(SkinKind::Man);
    pool.enviImg = icons(SkinKind::Envi);
    pool.trailImg = icons(SkinKind::Trail);
}
