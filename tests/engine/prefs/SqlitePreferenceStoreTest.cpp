/*
 * Tests the SQLite preference store against real files: exact values after reopening, survival of
 * a killed process, recovery from damage, backup timing and rotation, file modes, and faults in
 * access or writing. Most tests write a known save, close the store, change the files or the VFS,
 * then open again and compare the values, the log lines and the files left on disk. Closing is
 * part of the behaviour under test, because a clean close also brings the backup up to date.
 * Scopes, reset calls and temporaries such as Open().reset() therefore mark where one run of the
 * game ends and the next begins.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/base/Log.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;
using ValueMap = std::map<std::string, PreferenceValue>;

// Appends to the whole name, so prefs.db with .bak becomes prefs.db.bak; replacing the extension
// would lose the .db.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

// A missing file reads as an empty string, so a comparison with saved bytes fails when the file
// has disappeared.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for both reading and writing keeps the bytes around the patch and does not create a
// missing file; output mode alone would empty it first. Bytes written past the end make the file
// longer.
void WriteBytes(const fs::path& file, std::size_t offset, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The seed is fixed, so a failure repeats with the same bytes, and two calls with the same size
// return the same garbage.
std::string Garbage(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

std::string Hex(uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", bits);
    return text;
}

// Compares floats by their bits so -0 differs from 0 and NaNs are checked.
::testing::AssertionResult SameValue(const std::optional<PreferenceValue>& actual,
                                     const PreferenceValue& expected) {
    if (!actual) {
        return ::testing::AssertionFailure() << "missing";
    }
    // The type comes first: int 1 and float 1.0 are different values here, and the std::get below
    // would throw on the wrong alternative.
    if (actual->index() != expected.index()) {
        return ::testing::AssertionFailure()
               << "type " << actual->index() << " instead of " << expected.index();
    }
    if (const float* real = std::get_if<float>(&expected)) {
        const uint32_t want = std::bit_cast<uint32_t>(*real);
        const uint32_t got = std::bit_cast<uint32_t>(std::get<float>(*actual));
        if (want != got) {
            return ::testing::AssertionFailure() << "float bits " << Hex(got) << " instead of " << Hex(want);
        }
        return ::testing::AssertionSuccess();
    }
    if (*actual != expected) {
        return ::testing::AssertionFailure() << "different value";
    }
    return ::testing::AssertionSuccess();
}

// Checks for exactly these entries. The map yields its keys in byte order and the lists are
// compared whole, so an extra key fails as well as a missing one, and Keys() must return them
// sorted.
void ExpectHolds(const PreferenceStore& store, const ValueMap& expected) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : expected) {
        keys.push_back(key);
        EXPECT_TRUE(SameValue(store.Get(key), value)) << "key '" << key << "'";
    }
    EXPECT_EQ(store.Keys(), keys);
}

std::size_t CountLines(const LogCapture& capture, LogLevel level) {
    return static_cast<std::size_t>(std::count_if(capture.Lines().begin(), capture.Lines().end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

// All fragments must occur in the same error line; two lines that each hold one of them do not
// count.
bool ErrorLineNames(const LogCapture& capture, const std::vector<std::string>& fragments) {
    return std::any_of(capture.Lines().begin(), capture.Lines().end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error &&
               std::all_of(fragments.begin(), fragments.end(),
                           [&](const auto& f) { return line.text.find(f) != std::string::npos; });
    });
}

// Raw SQL against a store's file, as another program (or a tampering user) would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Looks at a file without going through the store, whose Open could repair or restore it.
// Read-only access keeps SQLite from creating a missing file, so a missing file, table or key
// gives an empty result.
std::optional<int> ReadIntFromFile(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int> result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            // SQLITE_STATIC makes no copy of the key, which is fine because the caller's string
            // outlives the statement.
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                result = sqlite3_column_int(statement, 0);
            }
        }
        // Must come before the close, which refuses while a statement is open. Finalizing the null
        // statement left by a failed prepare does nothing.
        sqlite3_finalize(statement);
    }
    // SQLite usually allocates a handle even when opening fails, so the close runs on both paths.
    sqlite3_close(db);
    return result;
}

// Each test gets its own temporary folder, and the helpers build the paths in it. Open can be
// called again and again on the same file, which is how the tests play several runs in a row.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Nested, so Open has folders to create.
    fs::path File() const { return mFolder.Path() / "user" / "data" / "prefs.db"; }
    fs::path Backup() const { return WithSuffix(File(), ".bak"); }
    // The generation before the newest backup. It appears only once a later run has replaced a
    // backup, so after a single WriteSave it does not exist.
    fs::path OlderBackup() const { return WithSuffix(File(), ".bak.1"); }
    std::unique_ptr<SqlitePreferenceStore> Open() const { return SqlitePreferenceStore::Open(File()); }

    // One save with all three value types. Many tests raise level from 12 to 13, so the level that
    // is read back tells which file it came from.
    const ValueMap kSave = {
        {"coins", int32_t{3400}}, {"level", int32_t{12}}, {"skin", std::string("red")}, {"volume", 0.75f}};

    // Writes kSave and closes cleanly, which leaves a backup beside it.
    void WriteSave() const {
        // The store is destroyed at the end of this function, and that close writes the backup.
        auto store = Open();
        for (const auto& [key, value] : kSave) {
            store->Set(key, value);
        }
    }

    test::TempFolder mFolder;
};

// The values are chosen to break under conversion. SQLite turns a NaN bound as a real into NULL,
// and a detour through double may change a signalling NaN, so the bits of each float must survive
// as they are. The string with a NUL is 12 bytes long (6 + 1 + 5) and would come back as 6 if it
// were treated as a C string.
TEST_F(SqlitePreferenceStoreTest, ReopenKeepsEveryValueExactly) {
    const ValueMap values = {
        {"int zero", int32_t{0}},
        {"int minus one", int32_t{-1}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float tenth", 0.1f},
        {"float minus zero", -0.0f},
        {"float subnormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float quiet NaN with payload", std::bit_cast<float>(0x7fc12345u)},
        {"float signalling NaN", std::bit_cast<float>(0xff800001u)},
        {"string empty", std::string()},
        {"string quotes", std::string("it's \"quoted\" `too`")},
        {"string UTF-8", std::string("ü 日本語 🚗")},
        {"string SQL", std::string("'); DROP TABLE prefs; --")},
        {"string with NUL", std::string("before\0after", 12)},
        {"string long", std::string(100000, 'x')},
        {"", std::string("empty key")},
        {"キー 'quoted'", int32_t{5}},
    };
    {
        // The inner scope closes the store, so the values below are read from the file and not
        // from the first store's memory.
        auto store = Open();
        for (const auto& [key, value] : values) {
            store->Set(key, value);
        }
    }
    auto reopened = Open();
    ExpectHolds(*reopened, values);
}

// Each case changes keys in one run and checks them in the next. The risky ones are changes that
// look like no change: 0.0f equals -0.0f under ==, so a store that skipped equal values that way
// would keep the wrong sign.
TEST_F(SqlitePreferenceStoreTest, ReopenKeepsTheLastChangeOfEachKey) {
    using Store = SqlitePreferenceStore;
    struct Case {
        const char* name;
        std::function<void(Store&)> changes;
        ValueMap expected;
    };
    const Case cases[] = {
        {"int replaced by float",
         [](Store& s) {
             s.Set("k", int32_t{1});
             s.Set("k", 1.0f);
         },
         {{"k", 1.0f}}},
        {"string replaced by int",
         [](Store& s) {
             s.Set("k", std::string("a"));
             s.Set("k", int32_t{3});
         },
         {{"k", int32_t{3}}}},
        {"zero replaced by minus zero",
         [](Store& s) {
             s.Set("k", 0.0f);
             s.Set("k", -0.0f);
         },
         {{"k", -0.0f}}},
        {"same value set twice",
         [](Store& s) {
             s.Set("k", int32_t{8});
             s.Set("k", int32_t{8});
         },
         {{"k", int32_t{8}}}},
        {"deleted",
         [](Store& s) {
             s.Set("k", int32_t{5});
             s.Set("j", int32_t{6});
             s.Delete("k");
         },
         {{"j", int32_t{6}}}},
        {"set after delete all",
         [](Store& s) {
             s.Set("k", int32_t{5});
             s.DeleteAll();
             s.Set("j", int32_t{6});
         },
         {{"j", int32_t{6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of these three temporaries is closed at the end of its statement, so clearing,
        // changing and checking are three separate runs on one file.
        Open()->DeleteAll();
        c.changes(*Open());
        ExpectHolds(*Open(), c.expected);
    }
}

// A child sets keys as fast as it can and acknowledges each on a pipe as soon
// as Set returns; the parent kills it with SIGKILL after the acknowledgements
// it wants. Children run one after another on the same file and none closes
// cleanly, so each one starts from the previous one's WAL.
TEST_F(SqlitePreferenceStoreTest, EveryCompletedSetSurvivesSigkill) {
    // Small counts kill the child close to its start, while it is still opening the previous
    // round's files; larger ones kill it in the middle of steady writing.
    const int acknowledgementsPerRound[] = {1, 1, 3, 20, 200};
    ValueMap expected;
    for (int round = 0; round < static_cast<int>(std::size(acknowledgementsPerRound)); ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // The store is opened after the fork, because a SQLite connection must not be carried
            // from one process into another.
            auto store = SqlitePreferenceStore::Open(File());
            for (int32_t i = 0;; ++i) {
                // Key and value both depend on the round and the index, so a value under the wrong
                // key is noticed: round 3, index 7 stores 73 under round3/7.
                store->Set("round" + std::to_string(round) + "/" + std::to_string(i), i * 10 + round);
                const char ack = 1;
                // The byte goes out only after Set has returned, so each byte the parent reads
                // stands for a completed Set. If the pipe breaks, the child leaves through _exit,
                // which skips the destructors and the test framework's own shutdown.
                if (::write(pipeEnds[1], &ack, 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeEnds[1]);
        const int wanted = acknowledgementsPerRound[round];
        int received = 0;
        char ack = 0;
        // The parent has closed its copy of the write end, so read returns 0 once the child is
        // dead. Otherwise an early death of the child would block this loop for good.
        while (received < wanted && ::read(pipeEnds[0], &ack, 1) == 1) {
            ++received;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        // Checked only after the child has been killed and reaped, so a failed assertion leaves no
        // child running.
        ASSERT_EQ(received, wanted) << "the child died early in round " << round;
        // A child that ended by itself might have closed the store cleanly, and the round would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Only acknowledged sets are expected. The child may have finished more before the signal
        // arrived, which is also why the final check looks up single keys instead of using
        // ExpectHolds.
        for (int32_t i = 0; i < wanted; ++i) {
            expected["round" + std::to_string(round) + "/" + std::to_string(i)] = i * 10 + round;
        }
    }
    auto store = Open();
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(SameValue(store->Get(key), value)) << "key '" << key << "'";
    }
}

// One way to spoil a closed save file. The name becomes part of the test's name, so it may hold
// only letters and digits.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const Damage kDamages[] = {
    {"GarbageOverTheWholeFile",
     [](const fs::path& f) {
         WriteBytes(f, 0, Garbage(fs::file_size(f)));
     }},
    {"GarbageOverTheHeader",
     [](const fs::path& f) {
         // An SQLite file begins with a 100-byte header, so this destroys the header and leaves
         // the pages behind it alone.
         WriteBytes(f, 0, Garbage(100));
     }},
    {"GarbageOverTheTablePage",
     [](const fs::path& f) {
         // Spoils the second 4096-byte page. The first one, with the header and the schema, stays
         // intact, so the file still looks like a database until its rows are read.
         WriteBytes(f, 4096, Garbage(4096));
     }},
    {"TruncatedToNothing",
     [](const fs::path& f) {
         // SQLite accepts a file of zero bytes as a new, empty database, so this damage raises no
         // error by itself and the store has to notice it.
         fs::resize_file(f, 0);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& f) {
         fs::resize_file(f, 50);
     }},
    {"TruncatedToTheFirstPage",
     [](const fs::path& f) {
         // The header and the schema survive, but the page that the schema points to is gone.
         fs::resize_file(f, 4096);
     }},
    {"TruncatedByOneByte",
     [](const fs::path& f) {
         // The smallest possible cut: the size is no longer a whole number of pages.
         fs::resize_file(f, fs::file_size(f) - 1);
     }},
    {"AFolderInItsPlace",
     [](const fs::path& f) {
         // The file has to go first, because a directory cannot be created over it. What is moved
         // aside in this case is a folder, so the tests check the type before reading bytes.
         fs::remove(f);
         fs::create_directory(f);
     }},
};

// Adds the damage parameter to the existing fixture, so the recovery tests share its helpers with
// the plain tests.
class SqliteRecoveryTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(Damages, SqliteRecoveryTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// Runs once for each damage. The save must come back whole from the backup, the damaged file must
// be kept under a new name, and the recovered store must be able to save again.
TEST_P(SqliteRecoveryTest, DamagedFileIsKeptAsideAndTheBackupRestored) {
    WriteSave();
    ASSERT_TRUE(fs::exists(Backup()));
    GetParam().apply(File());
    // Taken before Open, which moves the file away. A folder has no bytes to compare and gives an
    // empty string.
    const std::string damagedBytes = fs::is_regular_file(File()) ? ReadBytes(File()) : "";

    // Starts after the damage is done, so it counts only what the recovering run logs.
    LogCapture log;
    auto store = Open();

    ExpectHolds(*store, kSave);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountLines(log, LogLevel::Error), 1u);
    // One line must name both the damaged file and the backup that replaced it, so that a single
    // log entry explains the whole recovery.
    EXPECT_TRUE(ErrorLineNames(log, {File().string(), Backup().string()}));
    const fs::path aside = WithSuffix(File(), ".corrupt-1");
    ASSERT_TRUE(fs::exists(aside));
    if (fs::is_regular_file(aside)) {
        EXPECT_EQ(ReadBytes(aside), damagedBytes);
    }

    // Recovery must end with a file that works: a change made now has to be there in the next run.
    store->Set("level", int32_t{13});
    store.reset();
    EXPECT_TRUE(SameValue(Open()->Get("level"), int32_t{13}));
}

// With no backup there is nothing to restore, so the store starts empty and says so, yet the
// damaged file is still kept in case something can be rescued from it.
TEST_P(SqliteRecoveryTest, WithoutABackupItStartsEmptyAndKeepsTheDamagedFile) {
    WriteSave();
    fs::remove(Backup());
    GetParam().apply(File());

    LogCapture log;
    auto store = Open();

    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(CountLines(log, LogLevel::Error), 1u);
    EXPECT_TRUE(ErrorLineNames(log, {File().string(), "empty"}));
    EXPECT_TRUE(fs::exists(WithSuffix(File(), ".corrupt-1")));

    store->Set("level", int32_t{1});
    store.reset();
    EXPECT_TRUE(SameValue(Open()->Get("level"), int32_t{1}));
}

// The backup must be checked before it is used. One line has to name both files and say that the
// store starts empty.
TEST_F(SqlitePreferenceStoreTest, ADamagedBackupIsNotRestored) {
    WriteSave();
    WriteBytes(File(), 0, Garbage(fs::file_size(File())));
    WriteBytes(Backup(), 0, Garbage(fs::file_size(Backup())));

    LogCapture log;
    auto store = Open();

    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(ErrorLineNames(log, {File().string(), Backup().string(), "empty"}));
}

// Damages the file twice, with a recovery in between that puts a good file back. The second copy
// must take the next number instead of overwriting the first.
TEST_F(SqlitePreferenceStoreTest, EachDamageKeepsItsOwnCopy) {
    WriteSave();
    const std::string first = Garbage(8192);
    WriteBytes(File(), 0, first);
    Open().reset();
    const std::string second(8192, 'x');
    WriteBytes(File(), 0, second);
    Open().reset();

    // Only the first 8192 bytes are compared: the patch overwrites the start of the file, and a
    // longer file keeps its old tail.
    EXPECT_EQ(ReadBytes(WithSuffix(File(), ".corrupt-1")).substr(0, first.size()), first);
    EXPECT_EQ(ReadBytes(WithSuffix(File(), ".corrupt-2")).substr(0, second.size()), second);
}

// A missing file beside a backup counts as a loss and is reported. Without a backup the same
// situation is a first run, which the next test expects to stay quiet.
TEST_F(SqlitePreferenceStoreTest, AMissingFileIsRestoredFromTheBackup) {
    WriteSave();
    fs::remove(File());

    LogCapture log;
    auto store = Open();

    ExpectHolds(*store, kSave);
    EXPECT_TRUE(ErrorLineNames(log, {File().string(), Backup().string()}));
}

TEST_F(SqlitePreferenceStoreTest, AFirstRunLogsNoError) {
    LogCapture log;
    auto store = Open();
    store->Set("level", int32_t{1});
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountLines(log, LogLevel::Error), 0u);
}

// Such rows are a problem of content and not of the file: SQLite reads them without complaint.
// Each is skipped with a warning of its own and the rest of the save stays in use, with nothing
// restored or moved aside.
TEST_F(SqlitePreferenceStoreTest, RowsThatDoNotFitTheirTypeAreSkippedNotTreatedAsDamage) {
    WriteSave();
    // Five bad rows for the five warnings below. Types 0, 1 and 2 stand for int, float and string;
    // 9 is none of them, 5000000000 exceeds the largest int32_t (2147483647), and the other three
    // hold a value of another kind than their type says.
    RunSql(File(), "INSERT INTO prefs VALUES ('unknown type', 9, 1), ('int as text', 0, 'x'), "
                   "('int too big', 0, 5000000000), ('float as blob', 1, x'00'), ('string as int', 2, 4)");

    LogCapture log;
    auto store = Open();

    ExpectHolds(*store, kSave);
    EXPECT_EQ(CountLines(log, LogLevel::Warning), 5u);
    EXPECT_EQ(CountLines(log, LogLevel::Error), 0u);
    EXPECT_FALSE(fs::exists(WithSuffix(File(), ".corrupt-1")));
}

// Timeline of the periodic backup, in real seconds.
TEST_F(SqlitePreferenceStoreTest, BackupIsRefreshedEveryIntervalOnlyAfterAChange) {
    auto store = Open();
    // The test passes the time in, so no waiting is needed; the start is not zero, so the store
    // must measure from the first call and not from 0.
    const double start = 1000.0;
    const double interval = SqlitePreferenceStore::kBackupIntervalSeconds;
    store->Set("coins", int32_t{1});

    // The first call only starts the clock. Although a change is waiting, no backup is due until a
    // whole interval has passed.
    store->MaintainBackup(start);
    store->MaintainBackup(start + interval - 1.0);
    EXPECT_FALSE(fs::exists(Backup())) << "before the first interval";

    // Exactly one interval after the start counts as due, and this moment is where the next
    // interval begins.
    store->MaintainBackup(start + interval);
    EXPECT_EQ(ReadIntFromFile(Backup(), "coins"), 1) << "after the first interval";

    store->Set("coins", int32_t{2});
    store->MaintainBackup(start + interval + 100.0);
    EXPECT_EQ(ReadIntFromFile(Backup(), "coins"), 1) << "a change, but the interval has not passed";

    store->MaintainBackup(start + 2 * interval);
    EXPECT_EQ(ReadIntFromFile(Backup(), "coins"), 2) << "a change and the interval passed";

    // Deleting the backup makes a rewrite visible: if the store wrote one without a change, the
    // file would be back.
    fs::remove(Backup());
    store->MaintainBackup(start + 4 * interval);
    EXPECT_FALSE(fs::exists(Backup())) << "nothing changed, so nothing is written";

    store->Set("coins", int32_t{3});
    // Flush does not wait for the interval, so the new value is in the backup although no further
    // time has been reported.
    store->Flush();
    EXPECT_EQ(ReadIntFromFile(Backup(), "coins"), 3) << "Flush writes the backup at once";
    // A leftover .tmp file would mean that a backup was begun and not finished or not renamed.
    EXPECT_FALSE(fs::exists(WithSuffix(Backup(), ".tmp")));
}

// The closing run has changed nothing itself, so a store that tracked only its own changes would
// skip the backup. It has to notice that the file is ahead of the backup it finds.
TEST_F(SqlitePreferenceStoreTest, ACleanRunAfterAKilledOneBacksUpWhatTheKilledRunSaved) {
    WriteSave();
    // A run killed after a committed write, before any backup: the file is
    // ahead of its backup.
    RunSql(File(), "UPDATE prefs SET value = 13 WHERE key = 'level'");
    Open().reset(); // a run that changes nothing and closes cleanly
    EXPECT_EQ(ReadIntFromFile(Backup(), "level"), 13);

    // A damaged file then restores the killed run's save, not the one before.
    WriteBytes(File(), 0, Garbage(100));
    EXPECT_TRUE(SameValue(Open()->Get("level"), int32_t{13}));
}

TEST_F(SqlitePreferenceStoreTest, FilesAreOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 the system removes no permission bits, so the tight modes must come from
    // the store. The old value is put back at the end because the umask belongs to the whole
    // process.
    const mode_t previous = ::umask(0);
    auto modeOf = [](const fs::path& path) {
        struct stat info {};
        // A file that is missing reports 0777, which can never equal 0600, so the check fails
        // instead of passing over it.
        return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0777u;
    };
    auto expectOwnerOnly = [&](const char* when) {
        for (const fs::path& path :
             {File(), WithSuffix(File(), "-wal"), WithSuffix(File(), "-shm"), Backup()}) {
            EXPECT_EQ(modeOf(path), 0600u) << path << " " << when;
        }
    };

    auto store = Open();
    store->Set("level", int32_t{1});
    store->Flush();
    // Runs while the store is open, because SQLite removes the -wal and -shm files when the last
    // connection closes cleanly.
    expectOwnerOnly("when created");
    store.reset();

    // Damaging the header forces the next Open to restore the file, so the modes are checked on
    // the restored files too.
    WriteBytes(File(), 0, Garbage(100));
    store = Open();
    store->Set("level", int32_t{2});
    store->Flush();
    expectOwnerOnly("when restored");
    ::umask(previous);
}

TEST_F(SqlitePreferenceStoreTest, WithoutAWritableFolderValuesLiveInMemoryAndOneErrorIsLogged) {
    const fs::path blocker = mFolder.Path() / "user";
    // A regular file where a parent folder is needed makes creating the folders fail, even for
    // root. The temporary stream is closed at the end of the statement.
    std::ofstream(blocker) << "a file where the folder should be";

    LogCapture log;
    auto store = Open();
    store->Set("level", int32_t{3});
    store->Set("skin", std::string("blue"));
    store->Flush();

    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(SameValue(store->Get("level"), int32_t{3}));
    // Two sets and a flush also had nowhere to write, yet only one error may appear in all;
    // otherwise a game without a writable folder would fill its log.
    EXPECT_EQ(CountLines(log, LogLevel::Error), 1u);
    EXPECT_TRUE(ErrorLineNames(log, {File().string()}));
}

// Another connection holding the write lock makes every write fail (busy),
// like a full disk would; the store must keep going and catch up afterwards.
TEST_F(SqlitePreferenceStoreTest, FailedWritesAreKeptAndSavedOnceWritingWorksAgain) {
    using Store = SqlitePreferenceStore;
    struct Case {
        const char* name;
        std::function<void(Store&)> whileLocked;
        std::function<void(Store&)> afterUnlock;
        ValueMap expected;
    };
    const Case cases[] = {
        {"sets and a delete, saved by the next set",
         [](Store& s) {
             s.Set("level", int32_t{13});
             s.Set("new", 1.5f);
             s.Delete("skin");
         },
         [](Store& s) { s.Set("after", int32_t{1}); },
         {{"after", int32_t{1}},
          {"coins", int32_t{3400}},
          {"level", int32_t{13}},
          {"new", 1.5f},
          {"volume", 0.75f}}},
        {"delete all then a set, saved by the next set",
         [](Store& s) {
             s.DeleteAll();
             s.Set("level", int32_t{1});
         },
         [](Store& s) { s.Set("after", int32_t{1}); },
         {{"after", int32_t{1}}, {"level", int32_t{1}}}},
        {"a set, saved by Flush",
         [](Store& s) { s.Set("level", int32_t{14}); },
         [](Store& s) { s.Flush(); },
         {{"coins", int32_t{3400}}, {"level", int32_t{14}}, {"skin", std::string("red")}, {"volume", 0.75f}}},
        {"a failed set of the value already held, saved by Flush",
         [](Store& s) {
             // The second set finds the same value in memory, but that value has not reached the
             // file. The store must keep it pending, or Flush would have nothing to save.
             s.Set("level", int32_t{15});
             s.Set("level", int32_t{15});
         },
         [](Store& s) { s.Flush(); },
         {{"coins", int32_t{3400}}, {"level", int32_t{15}}, {"skin", std::string("red")}, {"volume", 0.75f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins from the same save; this removes the file, its backups and its side
        // files together.
        fs::remove_all(File().parent_path());
        WriteSave();
        // Opened before the lock is taken, so the store starts normally and only its later writes
        // fail.
        auto store = Open();

        sqlite3* locker = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &locker), SQLITE_OK);
        // Takes the write lock at once without changing any data, so the ROLLBACK below releases
        // it and leaves the file as it was.
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture log;
            c.whileLocked(*store);
            // While locked, the store must already answer with the new values from memory. The key
            // "after" is set only once the lock is gone, so it is taken out of the expectation.
            ExpectHolds(*store, [&] {
                ValueMap inMemory = c.expected;
                inMemory.erase("after");
                return inMemory;
            }());
            EXPECT_EQ(CountLines(log, LogLevel::Error), 1u) << "one line for the whole failing run";
        }
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);

        // A new capture, so the lines from the locked part do not count here. It expects one Info
        // line and no error once the pending changes are written.
        LogCapture log;
        c.afterUnlock(*store);
        EXPECT_EQ(CountLines(log, LogLevel::Error), 0u);
        EXPECT_EQ(CountLines(log, LogLevel::Info), 1u) << "saving works again";
        // Closing and opening again proves that the changes reached the file and are no longer
        // only in memory.
        store.reset();
        ExpectHolds(*Open(), c.expected);
    }
}

// Two runs leave level 13 in the newest backup and 12 in the older one, so the level read after
// recovery tells which generation was used. The newest is wanted if it is good, and the older one
// only if it is not.
TEST_F(SqlitePreferenceStoreTest, RecoveryTakesTheNewestGoodBackupGeneration) {
    struct Case {
        const char* name;
        bool newestDamaged;
        int32_t level;
    };
    const Case cases[] = {{"the newest is good", false, 13}, {"the newest is damaged", true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File().parent_path());
        WriteSave();
        Open()->Set("level", int32_t{13}); // a second run: level 12 moves to the older generation
        ASSERT_EQ(ReadIntFromFile(OlderBackup(), "level"), 12);
        WriteBytes(File(), 0, Garbage(fs::file_size(File())));
        if (c.newestDamaged) {
            WriteBytes(Backup(), 0, Garbage(fs::file_size(Backup())));
        }

        LogCapture log;
        auto store = Open();

        EXPECT_TRUE(SameValue(store->Get("level"), c.level));
        EXPECT_TRUE(
            ErrorLineNames(log, {File().string(), (c.newestDamaged ? OlderBackup() : Backup()).string()}));
    }
}

// A flipped byte in a key's name passes every check: the key is simply gone.
TEST_F(SqlitePreferenceStoreTest, AKeyLostInTheNewestBackupSurvivesInTheOlderOneAfterRecovery) {
    WriteSave();
    Open()->Set("level", int32_t{13});
    std::string backup = ReadBytes(Backup());
    // SQLite stores text uncompressed in its pages, so the key's name can be found in the raw
    // bytes of the file.
    const std::size_t name = backup.find("level");
    ASSERT_NE(name, std::string::npos);
    // Offset 2 is the v of level. Because the changed key keeps its place in the order, the index
    // stays sorted and an integrity check finds nothing wrong.
    WriteBytes(Backup(), name + 2, "w"); // "lewel" still sorts between "coins" and "skin"
    WriteBytes(File(), 0, Garbage(fs::file_size(File())));

    {
        auto store = Open();
        EXPECT_FALSE(store->Get("level").has_value()) << "nothing can tell the newest backup is wrong";
        // This change makes the recovered run write a backup on closing. It must not push the
        // faulty newest backup over the older one, which is now the only place where level
        // survives.
        store->Set("coins", int32_t{1}); // the recovered run writes its own backup
    }

    EXPECT_EQ(ReadIntFromFile(OlderBackup(), "level"), 12);
}

// A missing path reports 0777, so a check for a tight mode fails on it.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0777u;
}

TEST_F(SqlitePreferenceStoreTest, LooseModesOfTheDataFolderAndOfDamagedCopiesAreTightened) {
    WriteSave();
    const fs::path folder = File().parent_path();
    fs::permissions(folder.parent_path(), fs::perms::all, fs::perm_options::replace);
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
    WriteBytes(File(), 0, Garbage(100));
    // The file is made loose after it has been damaged, so that the copy moved aside would carry
    // these bits along if the store did not tighten it.
    fs::permissions(File(), fs::perms::all, fs::perm_options::replace);

    Open().reset();

    EXPECT_EQ(ModeOf(folder), 0700u) << "the folder holding the save";
    // Only the folder that directly holds the save may be changed; the one above may be shared
    // with other programs.
    EXPECT_EQ(ModeOf(folder.parent_path()), 0777u) << "its parents are not the game's";
    EXPECT_EQ(ModeOf(WithSuffix(File(), ".corrupt-1")), 0600u);
}

// Owner-only takes bits away and never adds the owner's: a folder made
// read-only by its owner is left read-only, and the store plays from memory.
TEST_F(SqlitePreferenceStoreTest, TighteningTheFolderNeverGivesItsOwnerWrite) {
    struct Case {
        unsigned before;
        unsigned after;
    };
    for (const Case c :
         {Case{0777, 0700}, Case{0755, 0700}, Case{0700, 0700}, Case{0550, 0500}, Case{0500, 0500}}) {
        // The trace prints the mode in decimal, so a failure for 0777 shows 511 and one for 0550
        // shows 360.
        SCOPED_TRACE(c.before);
        const fs::path folder = File().parent_path();
        fs::create_directories(folder);
        fs::permissions(folder, static_cast<fs::perms>(c.before), fs::perm_options::replace);
        LogCapture log;
        Open().reset();
        EXPECT_EQ(ModeOf(folder), c.after);
        // Gives the owner write access again, since an ordinary user could not otherwise delete
        // what the folder holds.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        fs::remove_all(folder);
    }
}

// The live file holds a newer level than the backup, as after playing since
// the last backup: the cases show whose values the game plays on.
class SqliteAccessFaultTest : public SqlitePreferenceStoreTest {
protected:
    void WriteLiveNewerThanBackup() {
        fs::remove_all(File().parent_path());
        WriteSave();
        // Changes the file behind the store's back, so no backup follows: the file has level 13
        // and the backup still has 12.
        RunSql(File(), "UPDATE prefs SET value = 13 WHERE key = 'level'");
        // Both files are read after RunSql has closed its connection. ExpectFilesUntouched later
        // compares against these bytes, so even a rewrite with equal values would be noticed.
        mLive = ReadBytes(File());
        mBackup = ReadBytes(Backup());
    }
    ValueMap Live() const {
        ValueMap values = kSave;
        values["level"] = int32_t{13};
        return values;
    }
    // Besides the bytes, no damaged copy and no older backup may have appeared: either would mean
    // that the store took an access problem for damage or rotated a backup.
    void ExpectFilesUntouched(const char* when) const {
        EXPECT_EQ(ReadBytes(File()), mLive) << when;
        EXPECT_EQ(ReadBytes(Backup()), mBackup) << when;
        EXPECT_FALSE(fs::exists(WithSuffix(File(), ".corrupt-1"))) << when;
        EXPECT_FALSE(fs::exists(OlderBackup())) << when;
    }

    // Installed for the whole test, so the helpers and RunSql go through it too; without faults it
    // only forwards. Stores are local to the tests and are closed before it is destroyed.
    test::FaultyVfs mVfs;
    std::string mLive;
    std::string mBackup;
};

// Separates a file that cannot be used right now from one that is broken. None of these faults may
// move the save aside. If the live file can still be read, the game plays on it and saves later;
// if not, it plays on the backup's values and must leave the newer live file alone.
TEST_F(SqliteAccessFaultTest, OnlyDamageMovesASaveAsideAndChangesAreSavedWhenWritingWorksAgain) {
    using Faults = test::FaultyVfs::Faults;
    struct Case {
        const char* name;
        std::function<void(test::FaultyVfs&, const fs::path& file)> apply;
        // Plays on the live file and saves to it once the fault is gone;
        // otherwise plays on the backup's values and writes nothing this run.
        bool playsOnTheLiveFile;
    };
    const Case cases[] = {
        {"disk full",
         [](test::FaultyVfs& vfs, const fs::path& file) {
             // Writes fail and the shared-memory index cannot be mapped either, so the store has
             // to read the live file without the help of a working WAL.
             vfs.FailFolder(file.parent_path(), Faults{.write = SQLITE_FULL, .shm = SQLITE_IOERR_SHMSIZE});
         },
         true},
        {"read-only file",
         [](test::FaultyVfs& vfs, const fs::path& file) { vfs.Fail(file, Faults{.readOnly = true}); }, true},
        {"read-only folder",
         [](test::FaultyVfs& vfs, const fs::path& file) { vfs.MakeFolderReadOnly(file.parent_path()); },
         true},
        {"live file refused",
         [](test::FaultyVfs& vfs, const fs::path& file) { vfs.Fail(file, Faults{.open = SQLITE_CANTOPEN}); },
         false},
        {"live file unreadable",
         [](test::FaultyVfs& vfs, const fs::path& file) {
             vfs.Fail(file, Faults{.open = SQLITE_IOERR_READ});
         },
         false},
        {"live file locked",
         [](test::FaultyVfs& vfs, const fs::path& file) { vfs.Fail(file, Faults{.open = SQLITE_BUSY}); },
         false},
        {"live file not permitted",
         [](test::FaultyVfs& vfs, const fs::path& file) { vfs.Fail(file, Faults{.open = SQLITE_PERM}); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the fault is set, while the VFS still forwards everything; the Heal of the
        // previous case has cleared its faults.
        WriteLiveNewerThanBackup();
        c.apply(mVfs, File());

        LogCapture log;
        auto store = Open();
        // Level 13 shows that the live file is in use, level 12 that the values came from the
        // backup.
        ExpectHolds(*store, c.playsOnTheLiveFile ? Live() : kSave);
        EXPECT_EQ(CountLines(log, LogLevel::Error), 1u);
        EXPECT_TRUE(ErrorLineNames(log, {File().string()}));
        // With the live file in use nothing is unsaved yet, so the store counts as durable even
        // though a write would fail. On the backup's values it does not.
        EXPECT_EQ(store->IsDurable(), c.playsOnTheLiveFile) << "before any change";
        ExpectFilesUntouched("at open");

        store->Set("level", int32_t{20});
        EXPECT_FALSE(store->IsDurable());
        // The fault is gone, but only a store that plays on the live file may now save. The other
        // one holds older values, and writing them would replace level 13 with a save derived from
        // 12.
        mVfs.Heal();
        store->Flush();
        EXPECT_EQ(store->IsDurable(), c.playsOnTheLiveFile);
        store.reset();

        if (c.playsOnTheLiveFile) {
            EXPECT_TRUE(SameValue(Open()->Get("level"), int32_t{20}));
        } else {
            ExpectFilesUntouched("after the run");
            // The next run finds the live file readable again and continues from its newer values;
            // the level 20 set on the backup's values is dropped on purpose.
            ExpectHolds(*Open(), Live());
        }
    }
}

// With both files refused the store is empty, but only because it could not read. Flush and the
// close are the two moments when that empty state could overwrite good files.
TEST_F(SqliteAccessFaultTest, WithNothingReadableTheGoodBackupIsNotOverwrittenByTheEmptySave) {
    WriteLiveNewerThanBackup();
    const test::FaultyVfs::Faults refused{.open = SQLITE_CANTOPEN};
    mVfs.Fail(File(), refused);
    mVfs.Fail(Backup(), refused);

    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->Keys().empty());
    store->Flush();
    store.reset();
    mVfs.Heal();

    ExpectFilesUntouched("after the run");
    EXPECT_EQ(CountLines(log, LogLevel::Error), 1u);
    // Reads the backup once more by value: 12 is its own level, while 13 would have come from the
    // live file.
    EXPECT_EQ(ReadIntFromFile(Backup(), "level"), 12);
}

// Each case gives a run a reason to spoil the good backup. Afterwards one generation must still
// hold all four keys, and one warning must say what happened.
TEST_F(SqlitePreferenceStoreTest, NoBackupIsLostSilently) {
    struct Case {
        const char* name;
        bool backupUnreadable;
        std::function<void(SqlitePreferenceStore&)> run;
        // The backup file that must still hold the whole save, and the
        // fragment of the one warning that says why.
        std::function<fs::path()> keeper;
        const char* warning;
    };
    const Case cases[] = {
        {"an unreadable backup is never replaced", true,
         [](SqlitePreferenceStore& s) { s.Set("level", int32_t{30}); }, [&] { return Backup(); },
         "cannot read the backup"},
        {"an empty save does not replace a backup with keys", false,
         [](SqlitePreferenceStore& s) { s.DeleteAll(); }, [&] { return Backup(); }, "the save is empty"},
        {"a smaller save replaces one, saying so, and the other generation keeps it", false,
         [](SqlitePreferenceStore& s) {
             // The save shrinks from four keys to three and then to two, with a flush after each
             // step. Only one warning is expected, and the older generation must still hold all
             // four keys, so the second flush may not push the three-key backup over it.
             s.Delete("skin");
             s.Flush();
             s.Delete("coins");
             s.Flush();
         },
         [&] { return OlderBackup(); }, "keys with one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File().parent_path());
        WriteSave();
        // Created after WriteSave and destroyed at the end of each pass, because only one
        // FaultyVfs may exist at a time.
        test::FaultyVfs vfs;
        if (c.backupUnreadable) {
            vfs.Fail(Backup(), test::FaultyVfs::Faults{.open = SQLITE_CANTOPEN});
        }
        LogCapture log;
        {
            auto store = Open();
            c.run(*store);
        }
        // The first case checks the very file it has made unreadable, so the fault must be lifted
        // first.
        vfs.Heal();
        auto logged = [&](const char* fragment) {
            return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLine& line) {
                return line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
            });
        };
        EXPECT_EQ(logged(c.warning), 1);
        EXPECT_EQ(CountLines(log, LogLevel::Error), 0u);
        // Opens the backup as if it were a save of its own, so that ExpectHolds can compare its
        // whole content. The side files this may create go away with the folder at the start of
        // the next case.
        auto kept = SqlitePreferenceStore::Open(c.keeper());
        ExpectHolds(*kept, kSave);
    }
}

} // namespace
} // namespace rr
