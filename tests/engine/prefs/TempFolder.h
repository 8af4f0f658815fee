#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace rr::test {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> sCounter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("rr-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace rr::test
