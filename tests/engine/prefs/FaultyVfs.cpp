/*
 * Puts a SQLite VFS in front of the default one and makes chosen file operations return error
 * codes. The constructor registers a copy of the default VFS with Open and Delete swapped in, and
 * Open gives a file the kMethods table, whose functions either report a fault or forward to the
 * real file stored behind the wrapper's header. Tests fill the fault tables through Fail,
 * FailFolder and MakeFolderReadOnly, and the free functions look them up through sActive on each
 * guarded call. A fault or a Heal therefore reaches files that are already open. Connections
 * opened through the wrapper must be closed before it is destroyed.
 */
#include "tests/engine/prefs/FaultyVfs.h"

#include <cassert>
#include <cerrno>

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// SQLite hands the callbacks only its own pointers, so they find the fault tables here. It is
// dereferenced without a null check, which holds because the callbacks run only while the wrapper
// is registered.
FaultyVfs* sActive = nullptr;

// Returns code with errno set as the failing system call would have left it:
// SQLite reports errno beside its own text.
int Failure(int code) {
    // The low byte of an extended result code is its primary code, so SQLITE_IOERR_SHMSIZE (10 |
    // 19 << 8 = 4874) masks to 10, SQLITE_IOERR, and sets EIO.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        errno = EACCES;
        break;
    case SQLITE_FULL:
        errno = ENOSPC;
        break;
    case SQLITE_IOERR:
        errno = EIO;
        break;
    default:
        errno = 0;
        break;
    }
    return code;
}

// The wrapper's file: SQLite allocates szOsFile bytes, this header followed
// by the real VFS's file.
struct FaultyFile {
    // Must stay first: SQLite holds a pointer to this member and the callbacks cast it back to
    // FaultyFile.
    sqlite3_file base;
    const char* path; // valid until xClose, SQLite guarantees it
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// SQLite opens temporary files without a name; those have a null path and get no faults.
FaultyVfs::Faults FaultsOf(sqlite3_file* file) {
    const char* path = reinterpret_cast<FaultyFile*>(file)->path;
    return path != nullptr ? sActive->For(path) : FaultyVfs::Faults{};
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int code = FaultsOf(file).write; code != SQLITE_OK) {
        return Failure(code);
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

// Shares the write fault, so a file that cannot be written cannot be shortened either.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int code = FaultsOf(file).write; code != SQLITE_OK) {
        return Failure(code);
    }
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* outSize) {
    return Real(file)->pMethods->xFileSize(Real(file), outSize);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* outResult) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), outResult);
}

int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// WAL mode maps its index through this call, so a fault here stops a connection from using the WAL
// even where the files themselves open.
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** outMemory) {
    if (const int code = FaultsOf(file).shm; code != SQLITE_OK) {
        return Failure(code);
    }
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, outMemory);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** outMemory) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, outMemory);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* memory) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, memory);
}

// Version 3, like the unix VFS it wraps: WAL needs the shm methods.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until the
    // real file has something to close.
    faulty->base.pMethods = nullptr;
    faulty->path = name;
    // The real file begins right after the header, in the extra bytes that the constructor adds to
    // szOsFile.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    if (name != nullptr) {
        const FaultyVfs::Faults faults = sActive->For(name);
        if (faults.open != SQLITE_OK) {
            return Failure(faults.open);
        }
        // An existing file opens normally in a read-only folder, even with the create flag; only a
        // file that would be new, such as a first -wal, is refused.
        const bool creates = (flags & SQLITE_OPEN_CREATE) != 0 && !fs::exists(name);
        if (creates && sActive->InReadOnlyFolder(name)) {
            return Failure(SQLITE_CANTOPEN);
        }
        if (faults.readOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
            // Asking the real VFS for a read-only open lets it report that mode in outFlags, which
            // is how SQLite learns that the database cannot be written.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
    }
    sqlite3_vfs* real = sActive->Real();
    const int rc = real->xOpen(real, name, faulty->real, flags, outFlags);
    if (faulty->real->pMethods != nullptr) {
        faulty->base.pMethods = &kMethods; // xClose runs even after a failed open
    }
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (sActive->InReadOnlyFolder(name)) {
        return Failure(SQLITE_IOERR_DELETE);
    }
    sqlite3_vfs* real = sActive->Real();
    return real->xDelete(real, name, syncDir);
}

} // namespace

// The default must be looked up before the wrapper registers, or the wrapper would find itself.
FaultyVfs::FaultyVfs() : mReal(sqlite3_vfs_find(nullptr)) {
    assert(sActive == nullptr && "one FaultyVfs at a time: it replaces the default VFS");
    sActive = this;
    // Copying the real VFS keeps its other methods and its private data, so only opening and
    // deleting need replacements.
    mVfs = *mReal;
    mVfs.zName = "rr-faulty";
    mVfs.pNext = nullptr;
    mVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + mReal->szOsFile;
    mVfs.xOpen = Open;
    mVfs.xDelete = Delete;
    sqlite3_vfs_register(&mVfs, 1);
}

// Registering mReal again with 1 makes it the default explicitly, whatever VFS unregistering would
// have left at the front of the list.
FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&mVfs);
    sqlite3_vfs_register(mReal, 1);
    sActive = nullptr;
}

// The path is used as spelled, without normalising, so it must match the name SQLite passes to
// Open. A second call for the same file replaces its faults as a whole.
void FaultyVfs::Fail(const fs::path& file, Faults faults) {
    mFiles[file.string()] = faults;
}

void FaultyVfs::FailFolder(const fs::path& folder, Faults faults) {
    mFolders[folder.string()] = faults;
}

void FaultyVfs::MakeFolderReadOnly(const fs::path& folder) {
    mReadOnlyFolders.insert(folder.string());
}

void FaultyVfs::Heal() {
    mFiles.clear();
    mFolders.clear();
    mReadOnlyFolders.clear();
}

// An entry for the file wins over one for its folder and the two are not merged: a file given
// default Faults works inside a failing folder. Only the direct parent is looked up, so for
// /a/b/prefs.db that is /a/b and not /a.
FaultyVfs::Faults FaultyVfs::For(const std::string& path) const {
    if (const auto file = mFiles.find(path); file != mFiles.end()) {
        return file->second;
    }
    if (const auto folder = mFolders.find(fs::path(path).parent_path().string()); folder != mFolders.end()) {
        return folder->second;
    }
    return {};
}

bool FaultyVfs::InReadOnlyFolder(const std::string& path) const {
    return mReadOnlyFolders.count(fs::path(path).parent_path().string()) != 0;
}

} // namespace rr::test
