// Building the biggest level template (15x25, the content builder) and
// solving every shipped layout (the levels tool's model).

#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelSolver.h"
#include "game/core/GameManager.h"

#include <benchmark/benchmark.h>

namespace {

const std::vector<LevelFile>& Shipped() {
    static const std::vector<LevelFile> all = [] {
        const std::filesystem::path assets = AssetPaths::Root();
        std::vector<LevelFile> levels =
            CatalogueLoader::LoadLevels(assets / "levels", "level", GameManager::MAX_LEVEL);
        std::vector<LevelFile> challenges =
            CatalogueLoader::LoadLevels(assets / "challenges", "challenge", CatalogueLoader::kChallengeCount);
        levels.insert(levels.end(), challenges.begin(), challenges.end());
        return levels;
    }();
    return all;
}

const LevelFile& Biggest() {
    for (const LevelFile& level : Shipped()) {
        if (level.size == "15x25") {
            return level;
        }
    }
    return Shipped().front();
}

void BM_BuildLevel15x25(benchmark::State& state) {
    const LevelFile& level = Biggest();
    LevelBuilder::Build(level); // the shared lot meshes are made once per size
    for (auto _ : state) {
        rr::Template built = LevelBuilder::Build(level);
        benchmark::DoNotOptimize(built);
    }
    state.counters["cars"] = static_cast<double>(level.cars.size());
}
BENCHMARK(BM_BuildLevel15x25)->Unit(benchmark::kMillisecond);

void BM_SolveAllShipped(benchmark::State& state) {
    for (auto _ : state) {
        for (const LevelFile& level : Shipped()) {
            SolveResult result = SolveLevel(level);
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["layouts"] = static_cast<double>(Shipped().size());
}
BENCHMARK(BM_SolveAllShipped)->Unit(benchmark::kMillisecond);

} // namespace
