#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>

namespace rr::test {

// Wraps SQLite's default VFS while alive and fails chosen operations on
// chosen files, so tests can show what a full disk, an unreadable file or a
// read-only folder does to the store. File modes cannot show that: the tests
// run as root, which ignores them. Only what goes through SQLite is affected;
// renames and permission changes made with std::filesystem still work.
class FaultyVfs {
public:
    // What goes wrong for one file; SQLITE_OK means that operation works.
    struct Faults {
        // Every open fails with this code (an unreadable file: SQLITE_CANTOPEN).
        int open = SQLITE_OK;
        // Opens succeed read-only, as for a file the user may not write.
        bool readOnly = false;
        // Writes, truncations and syncs fail with this code (a full disk: SQLITE_FULL).
        int write = SQLITE_OK;
        // Mapping the shared-memory index fails with this code.
        int shm = SQLITE_OK;
    };

    // Registers itself as the default VFS.
    FaultyVfs();
    // Restores the previous default.
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Faults for file exactly (its -wal and -shm are separate files).
    void Fail(const std::filesystem::path& file, Faults faults);
    // Faults for every file in folder (not in its subfolders).
    void FailFolder(const std::filesystem::path& folder, Faults faults);
    // Makes folder behave as read-only: files that do not exist yet cannot be
    // created there and none can be deleted; existing files open normally.
    void MakeFolderReadOnly(const std::filesystem::path& folder);
    // Every file works again.
    void Heal();

    // The faults that apply to path (none when nothing was chosen for it).
    Faults For(const std::string& path) const;
    bool InReadOnlyFolder(const std::string& path) const;
    sqlite3_vfs* Real() const { return mReal; }

private:
    sqlite3_vfs* mReal = nullptr;
    sqlite3_vfs mVfs{};
    std::map<std::string, Faults> mFiles;
    std::map<std::string, Faults> mFolders;
    std::set<std::string> mReadOnlyFolders;
};

} // namespace rr::test
