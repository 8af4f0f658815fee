#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/base/Log.h"
#include "engine/prefs/StorageSync.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rr {
namespace fs = std::filesystem;

namespace {

// Stored in the type column: never renumber.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };
static_assert(std::variant_size_v<PreferenceValue> == 3);

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ("
                                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                                     ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : mPrevious(::umask(mask)) {}
    ~ScopedUmask() { ::umask(mPrevious); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t mPrevious;
};

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string PathText(const fs::path& path) {
    return path.string();
}

std::string ErrorText(sqlite3* db) {
    if (db == nullptr) {
        return "out of memory";
    }
    std::string text = sqlite3_errmsg(db);
    // SQLite's text for a refused open is the same for every cause; the
    // system's reason says whether it was permissions, space or the medium.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL) &&
        sqlite3_system_errno(db) != 0) {
        text += std::string(": ") + std::strerror(sqlite3_system_errno(db));
    }
    return text;
}

// Only these say the bytes themselves are bad. Everything else (permissions,
// a read-only medium, I/O errors, a full disk, locks) is about reaching the
// file, and moving a good save aside for it would lose progress.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

DatabaseHandle OpenDatabase(const std::string& name, int flags, std::string* outError,
                            int* outCode = nullptr) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        *outError = ErrorText(raw);
        if (outCode != nullptr) {
            *outCode = raw != nullptr ? sqlite3_extended_errcode(raw) : rc;
        }
        return {};
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql, std::string* outError) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        *outError = ErrorText(db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool Exec(sqlite3* db, const char* sql, std::string* outError) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    *outError = message != nullptr ? message : ErrorText(db);
    sqlite3_free(message);
    return false;
}

// The first column of the first row sql returns, or nullopt on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string* outError) {
    StatementHandle statement(Prepare(db, sql, outError));
    if (!statement) {
        return std::nullopt;
    }
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        return std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc == SQLITE_DONE) {
        return std::string();
    }
    *outError = ErrorText(db);
    return std::nullopt;
}

// Empty when db passes quick_check, otherwise what is wrong with it.
// What is wrong with a quick_check verdict; empty when it is "ok".
std::string VerdictProblem(const std::string& verdict) {
    if (verdict == "ok") {
        return std::string();
    }
    std::string problem = "quick_check: " + verdict;
    std::replace(problem.begin(), problem.end(), '\n', ' '); // the log takes one line per problem
    return problem;
}

// Empty when db passes quick_check, otherwise what is wrong with it.
std::string QuickCheckProblem(sqlite3* db) {
    std::string error;
    const std::optional<std::string> verdict = QueryText(db, "PRAGMA quick_check(1)", &error);
    return verdict ? VerdictProblem(*verdict) : error;
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A view's data() may be null for an empty view; SQLite would bind NULL.
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool BindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        return sqlite3_bind_int(statement, index, *number) == SQLITE_OK;
    }
    if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real)) {
            return sqlite3_bind_int64(statement, index, std::bit_cast<uint32_t>(*real)) == SQLITE_OK;
        }
        return sqlite3_bind_double(statement, index, *real) == SQLITE_OK;
    }
    return BindText(statement, index, std::get<std::string>(value));
}

std::optional<PreferenceValue> DecodeValue(sqlite3_stmt* row) {
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            return PreferenceValue(static_cast<int32_t>(number));
        }
    } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_FLOAT) {
        return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_INTEGER) {
        const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
        if (bits >= 0 && bits <= std::numeric_limits<uint32_t>::max()) {
            return PreferenceValue(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        }
    } else if (type == static_cast<int>(ValueType::String) && storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return PreferenceValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    return std::nullopt;
}

bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    // Bits, not ==: -0 must replace 0, and a NaN must equal itself.
    if (const float* real = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*real) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// What Open learns about a database file before trusting it.
struct Inspection {
    // Unreadable: the file could not be reached (permissions, I/O, space,
    // locks); nothing is known about its contents, so it must stay untouched.
    enum class State { Missing, Damaged, Unreadable, Good };
    State state = State::Missing;
    DatabaseHandle db; // open when Good
    // Good, but only readable: problem says why it cannot be written.
    bool readOnly = false;
    ValueMap values;
    std::string problem;
};

Inspection Failed(Inspection::State state, std::string problem) {
    Inspection result;
    result.state = state;
    result.problem = std::move(problem);
    return result;
}

Inspection Damaged(std::string problem) {
    return Failed(Inspection::State::Damaged, std::move(problem));
}

// A failed step on db: damage or no access, by the error code.
Inspection FailedStep(sqlite3* db, const std::string& step) {
    const bool damage = IsDamage(sqlite3_extended_errcode(db));
    return Failed(damage ? Inspection::State::Damaged : Inspection::State::Unreadable, step + ErrorText(db));
}

// How far Inspect goes to read a file it may not write.
enum class Access { ReadWrite, ReadOnly, Immutable };

// An immutable open reads the main file alone, ignoring any -wal: right only
// when the -wal holds nothing, and the one way to read a WAL database in a
// folder where its -wal and -shm cannot be created.
std::string DatabaseName(const fs::path& file, Access access) {
    if (access != Access::Immutable) {
        return file.string();
    }
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

int OpenFlags(Access access) {
    switch (access) {
    case Access::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case Access::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case Access::Immutable:
        return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    return SQLITE_OPEN_READONLY;
}

bool WalHoldsData(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(WithSuffix(file, "-wal"), error);
    return !error && size > 0;
}

// The checks of Inspect through one kind of connection.
Inspection InspectWith(const fs::path& file, Access access) {
    std::string error;
    int code = SQLITE_OK;
    DatabaseHandle db = OpenDatabase(DatabaseName(file, access), OpenFlags(access), &error, &code);
    if (!db) {
        return Failed(IsDamage(code) ? Inspection::State::Damaged : Inspection::State::Unreadable,
                      "cannot open: " + error);
    }
    const std::optional<std::string> verdict = QueryText(db.get(), "PRAGMA quick_check(1)", &error);
    if (!verdict) {
        return FailedStep(db.get(), "cannot read: ");
    }
    if (std::string problem = VerdictProblem(*verdict); !problem.empty()) {
        return Damaged(problem);
    }
    // SQLite writes whole pages, so a ragged size means a cut-off file even
    // when quick_check passes: cutting into the last page silently changes
    // the values stored at its end.
    const std::optional<std::string> pageSize = QueryText(db.get(), "PRAGMA page_size", &error);
    std::error_code sizeError;
    const std::uintmax_t fileSize = fs::file_size(file, sizeError);
    if (pageSize && !sizeError) {
        const std::uintmax_t page = std::strtoull(pageSize->c_str(), nullptr, 10);
        if (page > 0 && fileSize % page != 0) {
            return Damaged("truncated: " + std::to_string(fileSize) + " bytes is not a whole number of " +
                           *pageSize + "-byte pages");
        }
    }
    const std::optional<std::string> tables = QueryText(
        db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &error);
    if (!tables) {
        return FailedStep(db.get(), "cannot read its schema: ");
    }
    if (*tables != "1") {
        return Damaged("it holds no preferences table");
    }
    StatementHandle select(Prepare(db.get(), kSelectAll, &error));
    if (!select) {
        return FailedStep(db.get(), "cannot read the preferences table: ");
    }
    Inspection result;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const std::size_t keySize = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
        std::optional<PreferenceValue> value = DecodeValue(select.get());
        if (key == nullptr || !value) {
            Log::Warning("Preferences: ignoring the unreadable row '" +
                         std::string(key != nullptr ? std::string(key, keySize) : "(null)") + "' in " +
                         PathText(file));
            continue;
        }
        result.values.insert_or_assign(std::string(key, keySize), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        return FailedStep(db.get(), "cannot read the preferences table: ");
    }
    select.reset();
    result.state = Inspection::State::Good;
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        result.readOnly = true;
        result.problem = "the file is read-only";
    }
    result.db = std::move(db);
    return result;
}

// Opens file and checks it: it must pass quick_check, hold the prefs table
// and read back completely. Rows whose value does not fit their type are
// skipped with a warning rather than failing the whole save. A file that
// cannot be reached for writing is read read-only where possible; one that
// cannot be reached at all is Unreadable, never Damaged.
Inspection Inspect(const fs::path& file, Access access) {
    if (!Exists(file)) {
        if (Exists(WithSuffix(file, "-wal"))) {
            return Damaged("the file is missing but its -wal remains");
        }
        return Failed(Inspection::State::Missing, "missing");
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        // Something else sits where the save belongs; moving it aside harms nothing.
        return Damaged("it is not a regular file");
    }
    Inspection first = InspectWith(file, access);
    if (first.state != Inspection::State::Unreadable) {
        return first;
    }
    for (const Access fallback : {Access::ReadOnly, Access::Immutable}) {
        if (fallback <= access || (fallback == Access::Immutable && WalHoldsData(file))) {
            continue;
        }
        Inspection retry = InspectWith(file, fallback);
        if (retry.state == Inspection::State::Good) {
            retry.readOnly = true;
            retry.problem = first.problem;
            return retry;
        }
        if (retry.state == Inspection::State::Damaged) {
            return retry;
        }
    }
    return first;
}

// Inspects each backup generation, newest first. One that cannot be read is
// reported: it will not be replaced this run.
std::vector<Inspection> InspectBackups(const std::vector<fs::path>& files) {
    std::vector<Inspection> backups;
    for (const fs::path& file : files) {
        backups.push_back(Inspect(file, Access::ReadOnly));
        if (backups.back().state == Inspection::State::Unreadable) {
            Log::Warning("Preferences: cannot read the backup " + PathText(file) + " (" +
                         backups.back().problem + "); writing no backup this run so it is not replaced");
        }
    }
    return backups;
}

bool Rename(const fs::path& from, const fs::path& to, std::string* outError) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        *outError = "cannot rename " + PathText(from) + ": " + error.message();
        return false;
    }
    return true;
}

void MakeOwnerOnly(const fs::path& file) {
    std::error_code ignored;
    fs::permissions(file, kOwnerOnly, fs::perm_options::replace, ignored);
}

// Renames file and its -wal/-shm to <file>.corrupt-<n> (the first n free),
// keeping the pair together so the aside copy still opens with its WAL. The
// copies become owner-only like the save they were.
bool MoveAside(const fs::path& file, fs::path* outAside, std::string* outError) {
    constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};
    for (int n = 1; n < 100000; ++n) {
        const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = false;
        for (const char* suffix : kSuffixes) {
            taken = taken || Exists(WithSuffix(aside, suffix));
        }
        if (taken) {
            continue;
        }
        for (const char* suffix : kSuffixes) {
            const fs::path from = WithSuffix(file, suffix);
            if (!Exists(from)) {
                continue;
            }
            if (!Rename(from, WithSuffix(aside, suffix), outError)) {
                return false;
            }
            if (!fs::is_directory(WithSuffix(aside, suffix))) {
                MakeOwnerOnly(WithSuffix(aside, suffix));
            }
        }
        *outAside = aside;
        return true;
    }
    *outError = "no free .corrupt-<n> name";
    return false;
}

// Writes a complete owner-only copy of source's main database to file,
// replacing it. The copy is a rollback-journal database (it opens read-only
// without side files); the caller sets WAL if it becomes a live store.
bool WriteCopy(sqlite3* source, const fs::path& file, std::string* outError) {
    std::error_code ignored;
    fs::remove(file, ignored);
    bool copied = false;
    {
        DatabaseHandle out =
            OpenDatabase(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, outError);
        if (out && Exec(out.get(), "PRAGMA journal_mode=OFF", outError)) {
            sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", source, "main");
            if (backup == nullptr) {
                *outError = ErrorText(out.get());
            } else {
                const int stepRc = sqlite3_backup_step(backup, -1);
                const int finishRc = sqlite3_backup_finish(backup);
                if (stepRc != SQLITE_DONE || finishRc != SQLITE_OK) {
                    *outError = std::string("backup failed: ") +
                                sqlite3_errstr(stepRc != SQLITE_DONE ? stepRc : finishRc);
                } else {
                    // The copied header still carries the source's WAL flag.
                    copied = Exec(out.get(), "PRAGMA journal_mode=DELETE", outError);
                }
            }
        }
    }
    if (copied) {
        MakeOwnerOnly(file);
    } else {
        fs::remove(file, ignored);
        fs::remove(WithSuffix(file, "-journal"), ignored);
    }
    return copied;
}

// Copies source to dest through a temporary file renamed over dest, so dest
// is always either the old or the new copy.
bool CopyDatabase(sqlite3* source, const fs::path& dest, std::string* outError) {
    const fs::path temp = WithSuffix(dest, ".tmp");
    if (!WriteCopy(source, temp, outError)) {
        return false;
    }
    if (!Rename(temp, dest, outError)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

// Makes the folder that holds the save owner-only. Only a folder of this
// user's that is not shared by design (sticky, like /tmp): the data folder
// may be one the user named, and its parents are never touched. Bits are
// only taken away: a folder its owner made read-only stays read-only.
void RestrictFolder(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & S_ISVTX) != 0 ||
        (info.st_mode & 077) == 0) {
        return;
    }
    if (::chmod(folder.c_str(), info.st_mode & 0700) != 0) {
        Log::Warning("Preferences: cannot make " + PathText(folder) + " owner-only (" + std::strerror(errno) +
                     ")");
    }
}

// Why a file cannot be created in folder, when the folder itself refuses
// it: SQLite's own text for a refused create carries the reason of its last
// attempt (a read-only open of the missing file: "No such file"), not why
// the file could not be made.
std::string FolderRefusal(const fs::path& folder) {
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) {
        return {};
    }
    return PathText(folder) + " is not writable: " + std::strerror(errno);
}

} // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    store->OpenOrRecover();
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : mFile(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Flush();
    CloseDatabase();
}

fs::path SqlitePreferenceStore::BackupFile(int generation) const {
    return WithSuffix(mFile, generation == 0 ? ".bak" : ".bak." + std::to_string(generation));
}

bool SqlitePreferenceStore::IsDurable() const {
    return !mMemoryOnly && !HasPending();
}

void SqlitePreferenceStore::OpenOrRecover() {
    const ScopedUmask ownerOnly(S_IRWXG | S_IRWXO);
    const std::string file = PathText(mFile);
    std::string error;

    if (mFile.has_parent_path()) {
        std::error_code folderError;
        fs::create_directories(mFile.parent_path(), folderError);
        if (folderError) {
            KeepInMemory({}, "cannot create the folder of " + file + " (" + folderError.message() +
                                 "); keeping preferences in memory only this run");
            return;
        }
        RestrictFolder(mFile.parent_path());
    }

    Inspection main = Inspect(mFile, Access::ReadWrite);
    std::vector<fs::path> backupFiles;
    for (int generation = 0; generation < kBackupGenerations; ++generation) {
        backupFiles.push_back(BackupFile(generation));
    }
    std::vector<Inspection> backups = InspectBackups(backupFiles);
    const auto keysIn = [](const Inspection& backup) {
        return backup.state == Inspection::State::Good ? backup.values.size() : std::size_t{0};
    };
    mBackupsLocked = std::any_of(backups.begin(), backups.end(), [](const Inspection& b) {
        return b.state == Inspection::State::Unreadable;
    });
    mNewestBackupKeys = keysIn(backups[0]);
    mOlderBackupKeys = keysIn(backups[1]);
    mNewestBackupDamaged = backups[0].state == Inspection::State::Damaged;
    const auto newest = std::find_if(backups.begin(), backups.end(),
                                     [](const Inspection& b) { return b.state == Inspection::State::Good; });
    const bool haveBackup = newest != backups.end();
    const std::string newestFile =
        haveBackup ? PathText(backupFiles[static_cast<std::size_t>(newest - backups.begin())]) : "";
    const std::string fallback = haveBackup ? "the values of the backup " + newestFile : "empty preferences";

    if (main.state == Inspection::State::Good) {
        const bool writable = !main.readOnly && Adopt(main.db.release(), &error);
        // A run killed before its backup leaves the file ahead of it: that
        // needs backing up as much as a change made in this run.
        const bool aheadOfBackup =
            backups.front().state != Inspection::State::Good || backups.front().values != main.values;
        mValues = std::move(main.values);
        if (writable) {
            mChangedSinceBackup = aheadOfBackup;
            return;
        }
        // Play on the live values; every change waits for Reopen.
        mWriteFailing = true;
        Log::Error("Preferences: cannot write to " + file + " (" + (main.readOnly ? main.problem : error) +
                   "); playing on its values, changes are kept in memory until saving works again");
        return;
    }
    if (main.state == Inspection::State::Unreadable) {
        KeepInMemory(haveBackup ? std::move(newest->values) : ValueMap{},
                     "cannot read " + file + " (" + main.problem +
                         "); leaving it and its backups untouched, using " + fallback +
                         " in memory only this run");
        return;
    }

    const bool damaged = main.state == Inspection::State::Damaged;
    std::string whatHappened = file + " was missing";
    if (damaged) {
        main.db.reset();
        fs::path aside;
        if (!MoveAside(mFile, &aside, &error)) {
            KeepInMemory(haveBackup ? std::move(newest->values) : ValueMap{},
                         file + " is damaged (" + main.problem + ") and cannot be moved aside (" + error +
                             "); leaving it untouched, using " + fallback + " in memory only this run");
            return;
        }
        whatHappened = file + " was damaged (" + main.problem + "); moved it to " + PathText(aside);
    }

    if (haveBackup) {
        Restore(newest->db.get(), std::move(newest->values), newestFile, whatHappened);
        return;
    }

    DatabaseHandle fresh = OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
    if (!fresh || !Adopt(fresh.release(), &error)) {
        const std::string refusal = FolderRefusal(mFile.parent_path());
        KeepInMemory({}, "cannot create " + file + " (" + (refusal.empty() ? error : refusal) +
                             "); keeping preferences in memory only this run");
        return;
    }
    mChangedSinceBackup = true;
    const bool damagedBackup = std::any_of(backups.begin(), backups.end(), [](const Inspection& b) {
        return b.state == Inspection::State::Damaged;
    });
    if (damaged || damagedBackup) {
        std::string why;
        for (int generation = 0; generation < kBackupGenerations; ++generation) {
            why += (generation > 0 ? "; " : "") + PathText(BackupFile(generation)) + ": " +
                   backups[static_cast<std::size_t>(generation)].problem;
        }
        Log::Error("Preferences: " + whatHappened + "; no good backup (" + why +
                   "), starting with empty preferences");
    }
}

void SqlitePreferenceStore::Restore(sqlite3* backup, ValueMap backupValues, const std::string& backupFile,
                                    const std::string& whatHappened) {
    std::string error;
    Inspection restored;
    if (CopyDatabase(backup, mFile, &error)) {
        restored = Inspect(mFile, Access::ReadWrite);
        error = restored.problem;
    }
    const std::size_t count = restored.values.size();
    if (restored.state == Inspection::State::Good && !restored.readOnly &&
        Adopt(restored.db.release(), &error)) {
        mValues = std::move(restored.values);
        // The live file now is that backup: moving it to the older generation
        // would only push out the save from before it.
        mRotatedThisRun = true;
        Log::Error("Preferences: " + whatHappened + " and restored " + std::to_string(count) +
                   " keys from the backup " + backupFile);
        return;
    }
    KeepInMemory(std::move(backupValues), whatHappened + "; restoring the backup " + backupFile +
                                              " failed (" + error +
                                              "), using its values in memory only this run");
}

void SqlitePreferenceStore::KeepInMemory(ValueMap values, const std::string& why) {
    mMemoryOnly = true;
    mValues = std::move(values);
    Log::Error("Preferences: " + why);
}

bool SqlitePreferenceStore::Adopt(sqlite3* db, std::string* outError) {
    mDb = db;
    sqlite3_busy_timeout(mDb, kBusyTimeoutMilliseconds);
    const std::optional<std::string> journal = QueryText(mDb, "PRAGMA journal_mode=WAL", outError);
    bool ok = journal.has_value() && Exec(mDb, "PRAGMA synchronous=NORMAL", outError) &&
              Exec(mDb, kCreateTable, outError) && (mUpsert = Prepare(mDb, kUpsert, outError)) != nullptr &&
              (mDelete = Prepare(mDb, kDeleteKey, outError)) != nullptr &&
              (mDeleteAll = Prepare(mDb, kDeleteAll, outError)) != nullptr &&
              (mBegin = Prepare(mDb, "BEGIN IMMEDIATE", outError)) != nullptr &&
              (mCommit = Prepare(mDb, "COMMIT", outError)) != nullptr &&
              (mRollback = Prepare(mDb, "ROLLBACK", outError)) != nullptr;
    if (!ok) {
        CloseDatabase();
        return false;
    }
    if (*journal != "wal") {
        Log::Warning("Preferences: " + PathText(mFile) + " cannot use WAL (journal mode " + *journal +
                     "); saves stay durable but are slower");
    }
    RestrictPermissions();
    return true;
}

bool SqlitePreferenceStore::Reopen() {
    const ScopedUmask ownerOnly(S_IRWXG | S_IRWXO);
    std::string error;
    DatabaseHandle db = OpenDatabase(PathText(mFile), SQLITE_OPEN_READWRITE, &error);
    if (!db || sqlite3_db_readonly(db.get(), "main") == 1) {
        return false;
    }
    return Adopt(db.release(), &error);
}

void SqlitePreferenceStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&mUpsert, &mDelete, &mDeleteAll, &mBegin, &mCommit, &mRollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(mDb);
    mDb = nullptr;
}

void SqlitePreferenceStore::RestrictPermissions() const {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path = WithSuffix(mFile, suffix);
        std::error_code error;
        if (Exists(path)) {
            fs::permissions(path, kOwnerOnly, fs::perm_options::replace, error);
        }
    }
}

std::optional<PreferenceValue> SqlitePreferenceStore::Get(std::string_view key) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SqlitePreferenceStore::Set(std::string_view key, PreferenceValue value) {
    auto it = mValues.find(key);
    if (it != mValues.end()) {
        if (SameValue(it->second, value) && !HasPending()) {
            return;
        }
        it->second = std::move(value);
    } else {
        it = mValues.emplace(std::string(key), std::move(value)).first;
    }
    mChangedSinceBackup = true;
    Persist(&it->first, false);
}

void SqlitePreferenceStore::Delete(std::string_view key) {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return;
    }
    const std::string removed = it->first;
    mValues.erase(it);
    mChangedSinceBackup = true;
    Persist(&removed, false);
}

void SqlitePreferenceStore::DeleteAll() {
    mValues.clear();
    mChangedSinceBackup = true;
    Persist(nullptr, true);
}

std::vector<std::string> SqlitePreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mValues.size());
    for (const auto& entry : mValues) {
        keys.push_back(entry.first);
    }
    return keys;
}

void SqlitePreferenceStore::Persist(const std::string* key, bool everything) {
    if (mMemoryOnly) {
        return; // Open said why
    }
    std::string error;
    if (mDb != nullptr && WriteChanges(key, everything, &error)) {
        StorageSync::AfterWrite();
        if (mWriteFailing) {
            Log::Info("Preferences: saving to " + PathText(mFile) +
                      " works again; the changes kept in memory are saved");
        }
        mWriteFailing = false;
        mPendingKeys.clear();
        mPendingResync = false;
        return;
    }
    if (everything) {
        mPendingResync = true;
    } else if (key != nullptr) {
        mPendingKeys.insert(*key);
    }
    if (!mWriteFailing) {
        const std::string what = everything       ? "the deletion of every key"
                                 : key != nullptr ? "'" + *key + "'"
                                                  : "changes";
        Log::Error("Preferences: could not save " + what + " to " + PathText(mFile) + " (" + error +
                   "); keeping the change in memory and retrying with the next save");
    }
    mWriteFailing = true;
}

bool SqlitePreferenceStore::WriteChanges(const std::string* key, bool everything, std::string* outError) {
    const bool resync = everything || mPendingResync;
    if (!resync && mPendingKeys.empty()) {
        return key == nullptr || WriteRow(*key, outError); // autocommit: one transaction
    }
    if (!Step(mBegin, outError)) {
        return false;
    }
    bool ok = true;
    if (resync) {
        ok = Step(mDeleteAll, outError);
        for (auto it = mValues.begin(); ok && it != mValues.end(); ++it) {
            ok = WriteRow(it->first, outError);
        }
    } else {
        for (auto it = mPendingKeys.begin(); ok && it != mPendingKeys.end(); ++it) {
            ok = WriteRow(*it, outError);
        }
        ok = ok && (key == nullptr || WriteRow(*key, outError));
    }
    ok = ok && Step(mCommit, outError);
    if (!ok && sqlite3_get_autocommit(mDb) == 0) {
        std::string ignored;
        Step(mRollback, &ignored);
    }
    return ok;
}

bool SqlitePreferenceStore::WriteRow(const std::string& key, std::string* outError) {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        if (!BindText(mDelete, 1, key)) {
            *outError = ErrorText(mDb);
            return false;
        }
        return Step(mDelete, outError);
    }
    if (!BindText(mUpsert, 1, it->first) ||
        sqlite3_bind_int(mUpsert, 2, static_cast<int>(it->second.index())) != SQLITE_OK ||
        !BindValue(mUpsert, 3, it->second)) {
        *outError = ErrorText(mDb);
        return false;
    }
    return Step(mUpsert, outError);
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement, std::string* outError) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        *outError = ErrorText(mDb);
    }
    sqlite3_reset(statement);
    return ok;
}

void SqlitePreferenceStore::Flush() {
    if (mMemoryOnly || (mDb == nullptr && !Reopen())) {
        return;
    }
    if (HasPending()) {
        Persist(nullptr, false);
    }
    // With synchronous=NORMAL a checkpoint fsyncs the WAL and then the
    // database: after this, everything saved so far survives power loss.
    const bool checkpointed =
        sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    // While writes fail their one line has said why; a failing checkpoint
    // or backup is the same fault.
    if (!checkpointed && !mCheckpointFailing && !mWriteFailing) {
        Log::Warning("Preferences: checkpoint of " + PathText(mFile) + " failed (" + ErrorText(mDb) + ")");
    }
    mCheckpointFailing = !checkpointed;
    if (mChangedSinceBackup) {
        WriteBackup();
    }
}

void SqlitePreferenceStore::MaintainBackup(double realSecondsNow) {
    if (!mBackupClockStarted) {
        mBackupClockStarted = true;
        mLastBackupSeconds = realSecondsNow;
        mLastReopenSeconds = realSecondsNow;
        return;
    }
    if (!mMemoryOnly && mDb == nullptr && realSecondsNow - mLastReopenSeconds >= kReopenIntervalSeconds) {
        mLastReopenSeconds = realSecondsNow;
        if (Reopen()) {
            Persist(nullptr, false);
        }
    }
    if (!mChangedSinceBackup || realSecondsNow - mLastBackupSeconds < kBackupIntervalSeconds) {
        return;
    }
    // Failed or not, wait a full interval: retrying every frame would stall
    // the game and flood the log.
    mLastBackupSeconds = realSecondsNow;
    WriteBackup();
}

bool SqlitePreferenceStore::WriteBackup() {
    if (mDb == nullptr || mBackupsLocked) {
        return false; // Open said why
    }
    const std::string newest = PathText(BackupFile(0));
    // Never replace the last good copy with a bad one.
    if (const std::string problem = QuickCheckProblem(mDb); !problem.empty()) {
        Log::Error("Preferences: " + PathText(mFile) + " fails its check (" + problem +
                   "); keeping the previous backup " + newest);
        return false;
    }
    std::string error;
    const std::optional<std::string> countText = QueryText(mDb, "SELECT count(*) FROM prefs", &error);
    const std::size_t keys = countText ? std::strtoull(countText->c_str(), nullptr, 10) : 0;
    // The first backup of a run moves the previous one to the older
    // generation; later ones replace the newest only, so the older one always
    // holds a save from before this run.
    const bool rotate = !mRotatedThisRun && !mNewestBackupDamaged && Exists(BackupFile(0));
    const fs::path replaced = BackupFile(rotate ? 1 : 0);
    const std::size_t replacedKeys = rotate ? mOlderBackupKeys : mNewestBackupKeys;
    if (keys == 0 && (mNewestBackupKeys > 0 || replacedKeys > 0)) {
        if (!mEmptyBackupRefused) {
            Log::Warning("Preferences: the save is empty; keeping the backups of " +
                         std::to_string(std::max(mNewestBackupKeys, replacedKeys)) +
                         " keys rather than replacing " + newest);
        }
        mEmptyBackupRefused = true;
        return false;
    }
    const ScopedUmask ownerOnly(S_IRWXG | S_IRWXO);
    const fs::path temp = WithSuffix(BackupFile(0), ".tmp");
    bool written = WriteCopy(mDb, temp, &error);
    if (written && rotate) {
        written = Rename(BackupFile(0), BackupFile(1), &error);
        if (written) {
            mOlderBackupKeys = mNewestBackupKeys;
            mRotatedThisRun = true;
        }
    }
    if (!written || !Rename(temp, BackupFile(0), &error)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        if (!mBackupFailing && !mWriteFailing) {
            Log::Error("Preferences: could not write the backup " + newest + " (" + error + ")");
        }
        mBackupFailing = true;
        return false;
    }
    mBackupFailing = false;
    if (keys < replacedKeys) {
        Log::Warning("Preferences: replaced the backup " + PathText(replaced) + " of " +
                     std::to_string(replacedKeys) + " keys with one of " + std::to_string(keys));
    }
    mNewestBackupKeys = keys;
    mNewestBackupDamaged = false;
    mChangedSinceBackup = HasPending();
    return true;
}

} // namespace rr
