// The data folder as a player's machine may have it: not there yet, a file
// in its place, not writable, or on a full disk. Each way the game starts,
// says what is wrong in one line, plays a level, and loses nothing that was
// already saved: the save and its backup read back as they were once the
// fault is gone.
#include "tests/scenarios/GameRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A save made by a clean run: the coins, and keys enough that the file is
// far larger than the full disk leaves room for.
std::string EarlierSave() {
    std::string script = "prefs-set COIN int 7\n";
    for (int i = 0; i < 250; ++i) {
        script += "prefs-set QA_" + std::to_string(i) + " string " + std::string(200, 'x') + "\n";
    }
    return script + "quit\n";
}

// The run under the fault: a write, then level 0 won.
const std::string kPlayUnderTheFault = "prefs-get COIN\n"
                                       "prefs-set COIN int 9\n"
                                       "loading-skip\n"
                                       "login close\n"
                                       "drag Level/Cars/0 0 2\n"
                                       "advance 4\n"
                                       "state\n"
                                       "quit\n";

// The saved coins as the next run reads them.
const std::string kReadCoins = "prefs-get COIN\nquit\n";

// Gives the folder and what is in it to another user, as that user's own
// files are.
void GiveTo(const fs::path& folder, uid_t user, gid_t group) {
    ASSERT_EQ(::chown(folder.c_str(), user, group), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ASSERT_EQ(::chown(entry.path().c_str(), user, group), 0);
    }
}

// The owner of a folder who cannot write to it. Root writes anywhere, so
// as root the folder goes to an unprivileged user who plays the run.
constexpr uid_t kNobody = 65534;
bool AsRoot() {
    return ::geteuid() == 0;
}

// The prefix that plays a run as the folder's owner.
std::string OwnerPrefix() {
    return AsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// The folder made read-only by its owner; answers the prefix that plays the
// run as that owner.
std::string MakeReadOnly(const fs::path& folder) {
    fs::create_directories(folder);
    if (AsRoot()) {
        GiveTo(folder.parent_path(), kNobody, kNobody);
        GiveTo(folder, kNobody, kNobody);
    }
    ::chmod(folder.c_str(), 0500);
    return OwnerPrefix();
}

// Whether the read-only cases can be played: by this user when not root,
// else by the unprivileged user, which needs setpriv and the build and its
// assets within its reach.
bool OthersCanPlay(const fs::path& root) {
    if (!AsRoot()) {
        return true;
    }
    const fs::path probe = root / "probe";
    fs::create_directories(probe);
    if (::chown(probe.c_str(), kNobody, kNobody) != 0) {
        return false;
    }
    const GameRun run =
        Launch({probe, root / "probe.txt", OwnerPrefix(), "", root / "probe.log"}, "loading-skip\nquit\n");
    fs::remove_all(probe);
    return run.exitCode == 0 && run.answers.size() == 2 && run.answers[0]["ok"] == true;
}

void MakeWritable(const fs::path& folder) {
    ::chmod(folder.c_str(), 0700);
}

struct FolderCase {
    const char* name;
    bool earlierSave;
    // Puts the fault on the data folder; answers the shell prefix of the run.
    std::string (*fault)(const fs::path& folder);
    void (*lift)(const fs::path& folder);
    bool durable;
    // What the one line says; nullptr for no line at all.
    const char* cause;
    // The coins the run after the fault reads (null: none saved).
    nlohmann::json coinsAfter;
    // Its owner made the folder read-only.
    bool ownerReadOnly = false;
    // Writes of 8,000 characters each before the run's own, to fill what
    // room there is.
    int fillWrites = 0;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

// The lines the save's store logged at warning or error level.
std::vector<std::string> StoreLines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Preferences:") != std::string::npos &&
            (line.starts_with("[error]") || line.starts_with("[warning]"))) {
            lines.push_back(line);
        }
    }
    return lines;
}

const FolderCase kFolderCases[] = {
    // A first start: the folder and its parents are made, quietly.
    {"missing", false, [](const fs::path&) { return std::string(); }, [](const fs::path&) {}, true, nullptr,
     9},
    // Nothing can be saved this run: the game plays from memory and says so.
    {"aFileInItsPlace", false,
     [](const fs::path& folder) {
         fs::create_directories(folder.parent_path());
         std::ofstream(folder) << "not a folder";
         return std::string();
     },
     [](const fs::path&) {}, false, "Not a directory", nullptr},
    // The owner made it read-only: the game plays on the save's values, keeps
    // changes in memory and leaves the folder as its owner set it.
    {"unwritable", true, MakeReadOnly, MakeWritable, false, "readonly", 7, true},
    // The same without a save: nothing to play on, and the line gives the
    // folder's refusal, not SQLite's last try.
    {"unwritableWithoutASave", false, MakeReadOnly, MakeWritable, false, "is not writable: Permission denied",
     nullptr, true},
    // No byte more fits: RLIMIT_FSIZE stands in for the full disk (no mount
    // needed), with SIGXFSZ ignored so a refused write fails as ENOSPC does
    // instead of killing the game.
    {"fullDisk", true,
     [](const fs::path&) { return std::string("trap '' XFSZ; exec prlimit --fsize=4096 -- "); },
     [](const fs::path&) {}, false, "File too large", 7},
    // The disk fills during the run: the save opened, a few writes went in,
    // then one no longer fits. The checkpoint and the backups at quit fail
    // the same way, which the write's line has already said.
    {"fullDiskMidRun", true,
     [](const fs::path&) { return std::string("trap '' XFSZ; exec prlimit --fsize=40960 -- "); },
     [](const fs::path&) {}, false, "could not save", 7, false, 6},
};

class SaveFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SaveFolderTest, OneLineSaysWhatIsWrongTheGamePlaysAndNothingSavedIsLost) {
    const FolderCase& c = GetParam();
    const fs::path root = TempDir(std::string("folder-") + c.name);
    ::chmod(root.c_str(), 0755);
    if (c.ownerReadOnly && !OthersCanPlay(root)) {
        fs::remove_all(root);
        GTEST_SKIP() << "root ignores a folder's modes, and another user cannot run this build "
                        "(setpriv missing, or the build or its assets out of its reach)";
    }
    const fs::path folder = root / "saves" / "ringroad";
    const fs::path log = root / "game.log";
    const GameLaunch clean{folder, root / "script.txt", "", "", log};
    if (c.earlierSave) {
        ASSERT_EQ(Launch(clean, EarlierSave()).exitCode, 0);
    }

    GameLaunch faulty = clean;
    faulty.prefix = c.fault(folder);
    std::string fill;
    for (int i = 0; i < c.fillWrites; ++i) {
        fill += "prefs-set FILL_" + std::to_string(i) + " string " + std::string(8000, 'y') + "\n";
    }
    const GameRun run = Launch(faulty, fill + kPlayUnderTheFault);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 8u + static_cast<std::size_t>(c.fillWrites));
    const nlohmann::json* played = &run.answers[static_cast<std::size_t>(c.fillWrites)];
    EXPECT_EQ(played[0]["value"], c.earlierSave ? nlohmann::json(7) : nlohmann::json(nullptr));
    EXPECT_EQ(played[1]["durable"], c.durable);
    EXPECT_EQ(played[6]["win"], "done") << "the level plays and is won";
    const std::vector<std::string> lines = StoreLines(log);
    if (c.cause == nullptr) {
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines.back());
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(folder.string()), std::string::npos) << "names the save: " << lines[0];
    }
    if (c.ownerReadOnly) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0500u) << "the folder stays as its owner made it";
    }

    c.lift(folder);
    EXPECT_EQ(Launch(clean, kReadCoins).answers.at(0)["value"], c.coinsAfter) << "the save as it was";
    if (c.earlierSave) {
        EXPECT_TRUE(StoreLines(log).empty()) << "the save passed its checks";
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(folder / (std::string("prefs.db") + suffix));
        }
        EXPECT_EQ(Launch(clean, kReadCoins).answers.at(0)["value"], 7) << "the backup is whole";
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
