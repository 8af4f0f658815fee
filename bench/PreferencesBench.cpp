// Cost of the saved state on the frame: a durable SetInt (one committed SQLite
// transaction in WAL mode) and a GetInt (served from memory), on a store in
// the system temp folder. SetInt reports its median and 99th percentile as
// counters, measured per call.

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() : mPath(fs::temp_directory_path() / ("rr-prefs-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(mPath);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    fs::path File() const { return mPath / "prefs.db"; }

private:
    fs::path mPath;
};

// A save the size a long-played game reaches: progress, coins, skins, timers.
void FillTypicalSave(rr::Preferences& prefs, int keys) {
    for (int i = 0; i < keys; ++i) {
        prefs.SetInt("key" + std::to_string(i), i);
    }
}

void BM_SetIntDurable(benchmark::State& state) {
    BenchFolder folder;
    auto store = rr::SqlitePreferenceStore::Open(folder.File());
    rr::Preferences prefs(*store);
    const int keys = static_cast<int>(state.range(0));
    FillTypicalSave(prefs, keys);
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i) {
        names.push_back("key" + std::to_string(i));
    }

    std::vector<double> micros;
    int32_t value = keys;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        prefs.SetInt(names[next], ++value);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        next = (next + 1) % names.size();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_SetIntDurable)->Arg(1)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = rr::SqlitePreferenceStore::Open(folder.File());
    rr::Preferences prefs(*store);
    FillTypicalSave(prefs, static_cast<int>(state.range(0)));
    const std::string key = "key" + std::to_string(state.range(0) / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.GetInt(key));
    }
}
BENCHMARK(BM_GetInt)->Arg(1)->Arg(256)->Unit(benchmark::kNanosecond);

// What Save() costs at a backup point: checkpoint plus a backup of the file.
void BM_SaveWithBackup(benchmark::State& state) {
    BenchFolder folder;
    auto store = rr::SqlitePreferenceStore::Open(folder.File());
    rr::Preferences prefs(*store);
    FillTypicalSave(prefs, 256);
    int32_t value = 0;
    for (auto _ : state) {
        prefs.SetInt("coins", ++value);
        prefs.Save();
    }
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond);

} // namespace
