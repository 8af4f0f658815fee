#pragma once

// The saved state on disk.
//
// Requirements: the game writes its state at the moment it changes and may be
// killed at any moment after (phones kill backgrounded apps without warning),
// so a Set must be on disk when it returns; reads happen every frame and must
// cost well under a microsecond; a damaged file must never crash the game and
// never make it silently forget a save that is still readable somewhere.
//
// Design:
// - One SQLite database, one row per key: prefs(key TEXT PRIMARY KEY, type
//   INTEGER, value), WITHOUT ROWID. type is the PreferenceValue index (0 int,
//   1 float, 2 string). Floats are stored as REAL (widening to double is exact,
//   so they read back bit for bit); NaN, which SQLite cannot hold as REAL, is
//   stored as its 32-bit pattern in an INTEGER.
// - Reads come from a map loaded at open; this process is the only writer.
//   Every Set writes through synchronously in its own autocommit transaction
//   using statements prepared once.
// - Journal: WAL with synchronous=NORMAL. A commit appends to the -wal file
//   with write() and returns; the bytes are then in the kernel's page cache,
//   which outlives the process, so a kill (SIGKILL, the OS reclaiming the app)
//   loses no completed Set. Only a power cut or kernel crash can lose the last
//   few commits, and even then the file stays consistent. synchronous=FULL
//   would add an fsync per Set: milliseconds on phone flash and wear on it,
//   for protection against a far rarer event. Flush() checkpoints, which
//   fsyncs, so what was saved before a Flush survives power loss as well.
// - A write that fails (disk full, I/O error, locked file) is logged once and
//   the value stays in memory; the failed keys are rewritten, in one
//   transaction, with the next successful write or Flush. While writes keep
//   failing no further lines are logged; the first success logs one info line.
// - Backup: <file>.bak, a complete copy made with SQLite's online backup API
//   into <file>.bak.tmp and renamed over the old one, so a kill mid-backup
//   leaves the previous backup intact. Written at Flush/destruction and by
//   MaintainBackup every kBackupIntervalSeconds, only when something changed,
//   and only after the live database passes PRAGMA quick_check.
// - Open: the file must open, pass quick_check, hold the prefs table and load.
//   Otherwise it (with its -wal/-shm) is renamed to <file>.corrupt-<n>, never
//   deleted, and the backup is restored if it passes the same checks; either
//   way one Log::Error line names the files. A missing file with a good backup
//   is restored as well. If the damaged file cannot even be moved aside, the
//   store runs in memory only for this run and leaves the disk untouched.
// - Every file is created owner-only (0600), folders 0700: the umask is set
//   to 077 around creation (it is process-wide; open the store at start-up,
//   before other threads create files) and the files are chmod-ed after.
//
// Main thread only; one store per file per process.

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Real seconds between periodic backups (see MaintainBackup).
    static constexpr double kBackupIntervalSeconds = 300.0;
    // How long a write waits for a lock held by another connection before it
    // counts as failed; short, because it stalls the frame.
    static constexpr int kBusyTimeoutMilliseconds = 100;

    // Opens (creating parent folders) or recovers the store at file; see the
    // design note for what happens to a damaged file. Never returns null: when
    // nothing can be opened it logs an error and keeps values in memory only.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);
    // Flushes (checkpoint and backup), then closes.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // From memory; never touches the disk.
    std::optional<PreferenceValue> Get(std::string_view key) const override;
    // Committed to disk when it returns; setting the value a key already holds
    // writes nothing. A failed write is logged and the value kept in memory.
    void Set(std::string_view key, PreferenceValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // Retries failed writes, checkpoints the WAL and refreshes the backup if
    // anything changed since the last one. Milliseconds; not every frame.
    void Flush() override;

    // Called every frame with the real (unscaled) time in seconds: refreshes
    // the backup once kBackupIntervalSeconds have passed since the last one
    // (or since the first call) and something changed. Cheap otherwise.
    void MaintainBackup(double realSecondsNow);

    const std::filesystem::path& File() const { return mFile; }
    // <file>.bak
    std::filesystem::path BackupFile() const;
    // False when the database could not be opened or created and values live
    // in memory only (the reason was logged at Open).
    bool IsPersistent() const { return mDb != nullptr; }

private:
    using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

    explicit SqlitePreferenceStore(std::filesystem::path file);
    void OpenOrRecover();
    bool Adopt(sqlite3* db, ValueMap values, std::string* outError);
    void CloseDatabase();
    void Persist(const std::string* key, bool everything);
    bool WriteChanges(const std::string* key, bool everything, std::string* outError);
    bool WriteRow(const std::string& key, std::string* outError);
    bool Step(sqlite3_stmt* statement, std::string* outError);
    bool HasPending() const { return mPendingResync || !mPendingKeys.empty(); }
    bool WriteBackup();
    void RestrictPermissions() const;

    std::filesystem::path mFile;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mRollback = nullptr;

    ValueMap mValues;
    // Keys whose row on disk differs from memory because a write failed.
    std::set<std::string, std::less<>> mPendingKeys;
    // A failed DeleteAll: the whole table must be rewritten from memory.
    bool mPendingResync = false;
    bool mWriteFailing = false;

    bool mChangedSinceBackup = false;
    bool mBackupClockStarted = false;
    double mLastBackupSeconds = 0.0;
};

} // namespace rr
