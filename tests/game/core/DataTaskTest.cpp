/*
 * Exercises the task store from two sides: the DataTask setters and getters, and the raw integer
 * keys they keep in the preferences. Launch starts a fresh frame loop over the same in-memory
 * store, so values written before a launch meet the next start as a saved game would. Together the
 * tests pin the key names, the rule that progress stops at its requirement, the day bar's fixed
 * target and the mending of damaged values on reading.
 */
#include "game/core/DataTask.h"

#include "engine/app/FrameLoop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace {

class DataTaskTest : public ::testing::Test {
protected:
    DataTaskTest() : prefs(store) { rr::Preferences::Install(&prefs); }
    ~DataTaskTest() override {
        // The loop goes first, so its components are destroyed while the preferences are still
        // installed. Clearing the pointer afterwards keeps it from outliving the member it points
        // to.
        loop.reset();
        rr::Preferences::Install(nullptr);
    }

    // One start of the game, run to its first frame.
    DataTask& Launch() {
        // Without this reset the next line would build the new loop while the old one still lived.
        // It also means that the reference returned by an earlier launch dangles from here on.
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        DataTask& data = loop->GetScene().CreateGameObject("DataTask").AddComponent<DataTask>();
        loop->RunFrames(1);
        return data;
    }

    // Declared before prefs, which is constructed on it, and kept outside the loop so that its
    // contents survive a relaunch.
    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::FrameLoop> loop;
};

// Every counter of the store: its saved keys and its adder, so that one table
// of cases proves the one rule on all of them (and that none reads another's
// requirement).
struct Counter {
    const char* progressKey;
    const char* requirementKey;
    // Despite the setter names the int is an amount to add, except that 0 resets the counter.
    std::function<void(DataTask&, int)> add;
};

const Counter kCounters[] = {
    {"PROGRESSCOINS", "REQUIREMENTCOINS",
     [](DataTask& d, int v) {
         d.SetProgress(TaskType::COINS, v);
     }},
    {"PROGRESSFREE_CARS", "REQUIREMENTFREE_CARS",
     [](DataTask& d, int v) {
         d.SetProgress(TaskType::FREE_CARS, v);
     }},
    {"DAILYPROGRESSHIT_PEOPLE", "DAILYREQUIREMENTHIT_PEOPLE",
     [](DataTask& d, int v) {
         d.SetDailyProgress(DailyTaskType::HIT_PEOPLE, v);
     }},
    {"DAILYPROGRESSFREE_LONG_CARS", "DAILYREQUIREMENTFREE_LONG_CARS",
     [](DataTask& d, int v) {
         d.SetDailyProgress(DailyTaskType::FREE_LONG_CARS, v);
     }},
    {"DAILYPROGRESS", "DAILYREQUIREMENT",
     [](DataTask& d, int v) {
         d.SetDailyProgress(v);
     }},
};

TEST_F(DataTaskTest, ProgressAddsUpToTheRequirementAndZeroResets) {
    constexpr int kAbsent = -1;
    struct Case {
        const char* what;
        int requirement; // kAbsent: no key
        int progress;
        int add;
        int stored;
    };
    // Progress ends as the smaller of sum and requirement: 480 + 100 = 580 is cut to 500. In the
    // last row 899 plus the int limit does not fit an int, so the limit has to be applied without
    // forming that sum as an int.
    const Case cases[] = {
        {"below the requirement the sum is stored", 30, 10, 5, 15},
        {"reaching it exactly stores it", 30, 29, 1, 30},
        {"480 of 500 and 100 more stores 500", 500, 480, 100, 500},
        {"a type not on offer stays at 0", 0, 0, 7, 0},
        {"a missing requirement stays at 0", kAbsent, 0, 7, 0},
        {"0 clears the progress", 30, 12, 0, 0},
        {"0 clears it even without a requirement", 0, 12, 0, 0},
        {"a sum past the int limit stops at the requirement", 900, 899, std::numeric_limits<int>::max(), 900},
    };
    DataTask& data = Launch();
    for (const Counter& counter : kCounters) {
        for (const Case& c : cases) {
            // One DataTask serves every row, so it has to read the keys afresh on each call.
            // Wiping them keeps an earlier row's requirement out of the kAbsent rows.
            prefs.DeleteAll();
            if (c.requirement != kAbsent) {
                prefs.SetInt(counter.requirementKey, c.requirement);
            }
            prefs.SetInt(counter.progressKey, c.progress);
            counter.add(data, c.add);
            // Reads the raw key, because a limit applied only in the getter would leave a wrong
            // number in the save.
            EXPECT_EQ(prefs.GetInt(counter.progressKey), c.stored) << counter.progressKey << ": " << c.what;
        }
    }
}

TEST_F(DataTaskTest, TheDayBarNeedsFiftyPointsAfterEveryStart) {
    // Covers an absent-like 0, a value below 50 and one above it, each written before the launch
    // so that the start has to replace it.
    for (const int stored : {0, 20, 80}) {
        prefs.SetInt("DAILYREQUIREMENT", stored);
        EXPECT_EQ(Launch().GetDailyRequirement(), 50) << "stored " << stored;
    }
}

// The keys are the saved game's format: what one build writes, the next reads.
TEST_F(DataTaskTest, EveryValueLivesUnderItsSavedKey) {
    struct Case {
        const char* key;
        std::function<void(DataTask&)> write;
        std::function<int(const DataTask&)> read;
    };
    const Case cases[] = {
        {"TASK2", [](DataTask& d) { d.SetTask(2, TaskType::LEVEL); },
         [](const DataTask& d) {
             return static_cast<int>(d.GetTask(2));
         }},
        {"REQUIREMENTOBS_BUMP", [](DataTask& d) { d.SetRequirement(TaskType::OBS_BUMP, 4); },
         [](const DataTask& d) {
             return d.GetRequirement(TaskType::OBS_BUMP);
         }},
        {"DAILYTASK4", [](DataTask& d) { d.SetDailyTask(4, DailyTaskType::CHALLENGE); },
         [](const DataTask& d) {
             return static_cast<int>(d.GetDailyTask(4));
         }},
        {"OLDTASK_3", [](DataTask& d) { d.SetOldDailyTask(3, DailyTaskType::COINS); },
         [](const DataTask& d) {
             return static_cast<int>(d.GetOldDailyTask(3));
         }},
        {"DAILYREQUIREMENTCARS_BUMP", [](DataTask& d) { d.SetDailyRequirement(DailyTaskType::CARS_BUMP, 4); },
         [](const DataTask& d) {
             return d.GetDailyRequirement(DailyTaskType::CARS_BUMP);
         }},
        {"CLAIMED_1", [](DataTask& d) { d.SetClaimDaily(1, 1); },
         [](const DataTask& d) {
             return d.GetClaimDaily(1);
         }},
        {"TASK_0", [](DataTask& d) { d.SetCurrentTask(0, TaskType::COINS); },
         [](const DataTask& d) {
             return static_cast<int>(d.getCurrentTask(0));
         }},
        {"PROG_1", [](DataTask& d) { d.SetCurrentProg(1, 9); },
         [](const DataTask& d) {
             return d.getCurrentProg(1);
         }},
        {"REQ_2", [](DataTask& d) { d.SetCurrentRequire(2, 9); },
         [](const DataTask& d) {
             return d.GetCurrentRequire(2);
         }},
    };
    DataTask& data = Launch();
    for (const Case& c : cases) {
        prefs.DeleteAll();
        c.write(data);
        // Every row writes a non-zero value, since a 0 here could not be told from a key that was
        // never written.
        EXPECT_NE(prefs.GetInt(c.key), 0) << c.key;
        EXPECT_EQ(c.read(data), prefs.GetInt(c.key)) << c.key;
        EXPECT_EQ(store.Keys().size(), 1u) << c.key << " wrote another key too";
    }
}

TEST_F(DataTaskTest, ADamagedValueReadsAsOneTheBoardCanUse) {
    DataTask& data = Launch();
    // Written after the launch, so it is the getters that meet the damage and not the start.
    prefs.SetInt("TASK1", 9);
    prefs.SetInt("DAILYTASK0", -3);
    prefs.SetInt("PROGRESSLEVEL", -40);
    prefs.SetInt("REQUIREMENTLEVEL", std::numeric_limits<int>::max());
    EXPECT_EQ(data.GetTask(1), TaskType::NONE);
    EXPECT_EQ(data.GetDailyTask(0), DailyTaskType::NONE);
    EXPECT_EQ(data.GetProgress(TaskType::LEVEL), 0);
    EXPECT_EQ(data.GetRequirement(TaskType::LEVEL), DataTask::kMaxRequirement);
    // Holds only after the GetTask(1) call above, which does the mending; NONE is stored as 0.
    EXPECT_EQ(prefs.GetInt("TASK1"), 0) << "mended values are written back";
}

} // namespace
