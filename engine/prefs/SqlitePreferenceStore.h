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
// - Backup: two generations, <file>.bak and the older <file>.bak.1. Each is
//   a complete copy made with SQLite's online backup API into <file>.bak.tmp
//   and renamed into place, so a kill mid-backup leaves the previous one
//   intact. Written at Flush/destruction and by MaintainBackup every
//   kBackupIntervalSeconds, only when something changed, and only after the
//   live database passes PRAGMA quick_check. The first backup of a run moves
//   .bak to .bak.1; later ones replace .bak alone, so .bak.1 always holds a
//   save from before this run: a save that passes every check but silently
//   lost a key (a flipped byte in its name) can still be found one run back.
//   An empty save never replaces a backup that holds keys (one warning); a
//   smaller one does, with a warning naming both counts. A backup that could
//   not be read at Open is never replaced: no backup is written that run.
// - Open: the file must open, pass quick_check, hold the prefs table, be a
//   whole number of pages and load. Only such damage (SQLite's CORRUPT or
//   NOTADB, a failed check, a missing table, a ragged size, a folder in its
//   place) moves it (with its -wal/-shm) to <file>.corrupt-<n>, never deleted,
//   and restores the newest backup generation that passes the same checks;
//   either way one Log::Error line names the files. A missing file with a
//   good backup is restored as well. A file that cannot be reached
//   (permissions, read-only medium, I/O error, full disk, locks) is never
//   damage: every file stays untouched and one line gives the cause. If it
//   can still be read (read-only, then immutable when its -wal is empty) the
//   game plays on its values and changes wait in memory until the file opens
//   for writing again (tried at Flush and every kReopenIntervalSeconds);
//   otherwise the newest good backup's values are used in memory only. If a
//   damaged file cannot even be moved aside, the store runs in memory only
//   for this run and leaves the disk untouched.
// - Every file is created owner-only (0600), and the folder holding the file
//   loses its group and other bits unless it is shared by design (sticky) or
//   not the user's (the owner's own bits are never added to: a folder its
//   owner made read-only stays so):
//   the umask is set to 077 around creation (it is process-wide; open the
//   store at start-up, before other threads create files) and the files are
//   chmod-ed after, .corrupt-<n> copies included.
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
    // Real seconds between attempts to reopen a file that could only be read.
    static constexpr double kReopenIntervalSeconds = 30.0;
    // <file>.bak and <file>.bak.1.
    static constexpr int kBackupGenerations = 2;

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
    // False while a change is held in memory only: a write failed, the file
    // could only be read, or nothing could be opened.
    bool IsDurable() const override;
    // Retries failed writes, checkpoints the WAL and refreshes the backup if
    // anything changed since the last one. Milliseconds; not every frame.
    void Flush() override;

    // Called every frame with the real (unscaled) time in seconds: refreshes
    // the backup once kBackupIntervalSeconds have passed since the last one
    // (or since the first call) and something changed, and tries to reopen a
    // file that could only be read every kReopenIntervalSeconds. Cheap otherwise.
    void MaintainBackup(double realSecondsNow);

    const std::filesystem::path& File() const { return mFile; }
    // <file>.bak for generation 0, then <file>.bak.1 (older).
    std::filesystem::path BackupFile(int generation = 0) const;
    // False when no database is open for writing: values live in memory, for
    // the whole run or until a read-only file can be reopened (Open logged why).
    bool IsPersistent() const { return mDb != nullptr; }

private:
    using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

    explicit SqlitePreferenceStore(std::filesystem::path file);
    void OpenOrRecover();
    void Restore(sqlite3* backup, ValueMap backupValues, const std::string& backupFile,
                 const std::string& whatHappened);
    void KeepInMemory(ValueMap values, const std::string& why);
    bool Adopt(sqlite3* db, std::string* outError);
    bool Reopen();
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
    // Nothing on disk is written this run; see Open.
    bool mMemoryOnly = false;
    double mLastReopenSeconds = 0.0;

    // A backup generation could not be read at Open: none is written.
    bool mBackupsLocked = false;
    bool mRotatedThisRun = false;
    bool mNewestBackupDamaged = false;
    bool mEmptyBackupRefused = false;
    std::size_t mNewestBackupKeys = 0;
    std::size_t mOlderBackupKeys = 0;

    bool mChangedSinceBackup = false;
    // A checkpoint or a backup failed and said so: the same failure again
    // (every backup interval, the Flush at quit and the one at destruction)
    // says nothing until one has worked; nor does either while writes fail,
    // whose own line gave the cause.
    bool mCheckpointFailing = false;
    bool mBackupFailing = false;
    bool mBackupClockStarted = false;
    double mLastBackupSeconds = 0.0;
};

} // namespace rr
