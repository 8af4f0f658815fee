#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The loaders read files: each input is written to one file of this process
// (fuzzer workers run side by side, so the name carries the process id). The
// file lives in memory where the system offers it: on a disk, writing it
// costs forty times what the loader does.
class FuzzScratchFile {
public:
    explicit FuzzScratchFile(const std::string& name)
        : mPath(Folder() / ("ringroad-fuzz-" + std::to_string(getpid())) / name) {
        std::filesystem::create_directories(mPath.parent_path());
    }
    ~FuzzScratchFile() { std::filesystem::remove_all(mPath.parent_path()); }

    const std::filesystem::path& Write(const char* data, std::size_t size) const {
        std::ofstream(mPath, std::ios::binary | std::ios::trunc)
            .write(data, static_cast<std::streamsize>(size));
        return mPath;
    }

private:
    static std::filesystem::path Folder() {
        const std::filesystem::path memory = "/dev/shm";
        return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    }

    std::filesystem::path mPath;
};
