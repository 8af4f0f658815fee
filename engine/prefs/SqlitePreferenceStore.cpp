#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <utility>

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
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

DatabaseHandle OpenDatabase(const fs::path& file, int flags, std::string* outError) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        *outError = ErrorText(raw);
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
std::string QuickCheckProblem(sqlite3* db) {
    std::string error;
    const std::optional<std::string> verdict = QueryText(db, "PRAGMA quick_check(1)", &error);
    if (!verdict) {
        return error;
    }
    if (*verdict == "ok") {
        return std::string();
    }
    std::string problem = "quick_check: " + *verdict;
    std::replace(problem.begin(), problem.end(), '\n', ' '); // the log takes one line per problem
    return problem;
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
    enum class State { Missing, Damaged, Good };
    State state = State::Missing;
    DatabaseHandle db; // open when Good
    ValueMap values;
    std::string problem;
};

Inspection Damaged(std::string problem) {
    Inspection result;
    result.state = Inspection::State::Damaged;
    result.problem = std::move(problem);
    return result;
}

// Opens file and checks it: it must pass quick_check, hold the prefs table
// and read back completely. Rows whose value does not fit their type are
// skipped with a warning rather than failing the whole save.
Inspection Inspect(const fs::path& file, bool readOnly) {
    if (!Exists(file)) {
        if (Exists(WithSuffix(file, "-wal"))) {
            return Damaged("the file is missing but its -wal remains");
        }
        Inspection missing;
        missing.problem = "missing";
        return missing;
    }
    std::string error;
    DatabaseHandle db = OpenDatabase(file, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, &error);
    if (!db) {
        return Damaged("cannot open: " + error);
    }
    if (std::string problem = QuickCheckProblem(db.get()); !problem.empty()) {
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
        return Damaged("cannot read its schema: " + error);
    }
    if (*tables != "1") {
        return Damaged("it holds no preferences table");
    }
    StatementHandle select(Prepare(db.get(), kSelectAll, &error));
    if (!select) {
        return Damaged("cannot read the preferences table: " + error);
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
        return Damaged("cannot read the preferences table: " + ErrorText(db.get()));
    }
    select.reset();
    result.state = Inspection::State::Good;
    result.db = std::move(db);
    return result;
}

// Renames file and its -wal/-shm to <file>.corrupt-<n> (the first n free),
// keeping the pair together so the aside copy still opens with its WAL.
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
            std::error_code error;
            fs::rename(from, WithSuffix(aside, suffix), error);
            if (error) {
                *outError = "cannot rename " + PathText(from) + ": " + error.message();
                return false;
            }
        }
        *outAside = aside;
        return true;
    }
    *outError = "no free .corrupt-<n> name";
    return false;
}

// Writes a complete copy of source's main database to dest through a temporary
// file renamed over dest, so dest is always either the old or the new copy.
// The copy is a rollback-journal database (it opens read-only without side
// files); the caller sets WAL if it becomes a live store.
bool CopyDatabase(sqlite3* source, const fs::path& dest, std::string* outError) {
    const fs::path temp = WithSuffix(dest, ".tmp");
    std::error_code ignored;
    fs::remove(temp, ignored);
    bool copied = false;
    {
        DatabaseHandle out = OpenDatabase(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, outError);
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
        std::error_code error;
        fs::permissions(temp, kOwnerOnly, fs::perm_options::replace, error);
        fs::rename(temp, dest, error);
        if (error) {
            *outError = "cannot rename " + PathText(temp) + ": " + error.message();
            copied = false;
        }
    }
    if (!copied) {
        fs::remove(temp, ignored);
        fs::remove(WithSuffix(temp, "-journal"), ignored);
    }
    return copied;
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

fs::path SqlitePreferenceStore::BackupFile() const {
    return WithSuffix(mFile, ".bak");
}

void SqlitePreferenceStore::OpenOrRecover() {
    const ScopedUmask ownerOnly(S_IRWXG | S_IRWXO);
    // Until a database is adopted, values live in memory only and write
    // failures have already been reported here.
    mWriteFailing = true;
    const std::string file = PathText(mFile);
    const std::string backupFile = PathText(BackupFile());
    std::string error;

    if (mFile.has_parent_path()) {
        std::error_code folderError;
        fs::create_directories(mFile.parent_path(), folderError);
        if (folderError) {
            Log::Error("Preferences: cannot create the folder of " + file + " (" + folderError.message() +
                       "); keeping preferences in memory only this run");
            return;
        }
    }

    Inspection main = Inspect(mFile, false);
    if (main.state == Inspection::State::Good) {
        // A failed Adopt keeps the loaded values, so the game still sees its save.
        if (!Adopt(main.db.release(), std::move(main.values), &error)) {
            Log::Error("Preferences: cannot write to " + file + " (" + error +
                       "); its values are loaded but changes are kept in memory only this run");
            return;
        }
        mChangedSinceBackup = !Exists(BackupFile());
        return;
    }

    Inspection backup = Inspect(BackupFile(), true);
    const bool backupGood = backup.state == Inspection::State::Good;
    const bool damaged = main.state == Inspection::State::Damaged;
    std::string whatHappened = file + " was missing";
    if (damaged) {
        main.db.reset();
        fs::path aside;
        if (!MoveAside(mFile, &aside, &error)) {
            mValues = std::move(backup.values);
            Log::Error("Preferences: " + file + " is damaged (" + main.problem +
                       ") and cannot be moved aside (" + error + "); leaving it untouched, using " +
                       (backupGood ? "the values of the backup " + backupFile : "empty preferences") +
                       " in memory only this run");
            return;
        }
        whatHappened = file + " was damaged (" + main.problem + "); moved it to " + PathText(aside);
    }

    if (backupGood) {
        Inspection restored;
        if (CopyDatabase(backup.db.get(), mFile, &error)) {
            restored = Inspect(mFile, false);
            error = restored.problem;
        }
        const std::size_t count = restored.values.size();
        if (restored.state == Inspection::State::Good &&
            Adopt(restored.db.release(), std::move(restored.values), &error)) {
            Log::Error("Preferences: " + whatHappened + " and restored " + std::to_string(count) +
                       " keys from the backup " + backupFile);
            return;
        }
        mValues = std::move(backup.values);
        Log::Error("Preferences: " + whatHappened + "; restoring the backup " + backupFile + " failed (" +
                   error + "), using its values in memory only this run");
        return;
    }

    DatabaseHandle fresh = OpenDatabase(mFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
    if (!fresh || !Adopt(fresh.release(), {}, &error)) {
        Log::Error("Preferences: cannot create " + file + " (" + error +
                   "); keeping preferences in memory only this run");
        return;
    }
    mChangedSinceBackup = true;
    if (damaged || backup.state == Inspection::State::Damaged) {
        Log::Error("Preferences: " + whatHappened + "; no good backup (" + backupFile + ": " +
                   backup.problem + "), starting with empty preferences");
    }
}

bool SqlitePreferenceStore::Adopt(sqlite3* db, ValueMap values, std::string* outError) {
    mDb = db;
    mValues = std::move(values);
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
    mWriteFailing = false;
    return true;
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
    if (mDb == nullptr) {
        return; // memory only; Open said why
    }
    std::string error;
    if (WriteChanges(key, everything, &error)) {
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
    if (mDb == nullptr) {
        return;
    }
    if (HasPending()) {
        Persist(nullptr, false);
    }
    // With synchronous=NORMAL a checkpoint fsyncs the WAL and then the
    // database: after this, everything saved so far survives power loss.
    if (sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
        Log::Warning("Preferences: checkpoint of " + PathText(mFile) + " failed (" + ErrorText(mDb) + ")");
    }
    if (mChangedSinceBackup) {
        WriteBackup();
    }
}

void SqlitePreferenceStore::MaintainBackup(double realSecondsNow) {
    if (!mBackupClockStarted) {
        mBackupClockStarted = true;
        mLastBackupSeconds = realSecondsNow;
        return;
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
    if (mDb == nullptr) {
        return false;
    }
    // Never replace the last good copy with a bad one.
    if (const std::string problem = QuickCheckProblem(mDb); !problem.empty()) {
        Log::Error("Preferences: " + PathText(mFile) + " fails its check (" + problem +
                   "); keeping the previous backup " + PathText(BackupFile()));
        return false;
    }
    const ScopedUmask ownerOnly(S_IRWXG | S_IRWXO);
    std::string error;
    if (!CopyDatabase(mDb, BackupFile(), &error)) {
        Log::Error("Preferences: could not write the backup " + PathText(BackupFile()) + " (" + error + ")");
        return false;
    }
    mChangedSinceBackup = HasPending();
    return true;
}

} // namespace rr
