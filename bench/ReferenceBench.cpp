// Fixed workloads that scripts/budgets times beside the game's figures, on the
// same cores and in the same run, so that a figure taken on a loaded machine
// also reads as a multiple of work that never changes:
//   BM_ReferenceSort  sorting the same 32,768 pseudo-random keys (processor
//                     work: compares, branches, a 128 KiB working set);
//   BM_ReferenceWrite one 4 KiB write to a file in the system temp folder,
//                     into the page cache as a commit of the saved state
//                     goes (its store syncs only at checkpoints), reporting
//                     p50_us per call.
// Their work must stay exactly as it is: a change would move every ratio
// measured against them.

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kKeys = 32768;
constexpr std::size_t kBlock = 4096;

std::vector<std::uint32_t> FixedKeys() {
    std::vector<std::uint32_t> keys(kKeys);
    std::uint32_t state = 12345u;
    for (std::uint32_t& key : keys) {
        state = state * 1664525u + 1013904223u;
        key = state;
    }
    return keys;
}

void BM_ReferenceSort(benchmark::State& state) {
    const std::vector<std::uint32_t> keys = FixedKeys();
    std::vector<std::uint32_t> work(keys.size());
    for (auto _ : state) {
        std::copy(keys.begin(), keys.end(), work.begin());
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceSort)->Unit(benchmark::kMillisecond);

class ScratchFile {
public:
    ScratchFile()
        : mPath(std::filesystem::temp_directory_path() /
                ("rr-reference-write-" + std::to_string(::getpid()))),
          mFd(::open(mPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600)) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        if (mFd >= 0) {
            ::close(mFd);
        }
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    bool Open() const { return mFd >= 0; }
    bool Write(const std::array<char, kBlock>& block) const {
        return ::pwrite(mFd, block.data(), block.size(), 0) == static_cast<ssize_t>(block.size());
    }

private:
    std::filesystem::path mPath;
    int mFd;
};

void BM_ReferenceWrite(benchmark::State& state) {
    const ScratchFile file;
    if (!file.Open()) {
        state.SkipWithError("cannot create a file in the temp folder");
        return;
    }
    std::array<char, kBlock> block{};
    std::vector<double> micros;
    for (auto _ : state) {
        ++block[micros.size() % kBlock];
        const auto start = std::chrono::steady_clock::now();
        if (!file.Write(block)) {
            state.SkipWithError("the write failed");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_ReferenceWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
