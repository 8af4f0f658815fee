/*
 * Checks the task panel, where a slot in use carries a Task1 component for its current task.
 * Launch rebuilds the scene over the same memory store, so a second Launch acts as a restart, and
 * InitTask then fills the slots from what DataTask holds or draws new tasks. The tests follow the
 * draw of three different types, the range and pay of a won-levels task, and a coin task from its
 * progress through its payment to the wait that follows.
 */
#include "engine/app/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/core/DataTask.h"
#include "game/meta/CollectCoins.h"
#include "game/meta/CompleteLevels.h"
#include "game/meta/CountDownTask.h"
#include "game/meta/TaskManager1.h"
#include "tests/game/meta/RecordingTaskScreens.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The panel with three bare slots: a wait timer each, no widgets.
class TaskPanelTest : public ::testing::Test {
protected:
    TaskPanelTest() : prefs(store) { rr::Preferences::Install(&prefs); }
    // Dropping the scene before the uninstall keeps its components from outliving the Preferences
    // they were built over.
    ~TaskPanelTest() override {
        loop.reset();
        rr::Preferences::Install(nullptr);
    }

    // A start of the game over what the store holds.
    void Launch() {
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        rr::Scene& scene = loop->GetScene();
        data = &scene.CreateGameObject("DataTask").AddComponent<DataTask>();
        rr::GameObject& canvas = scene.CreateGameObject("Canvas");
        panel = &canvas.AddComponent<TaskManager1>();
        screens = &canvas.AddComponent<RecordingTaskScreens>();
        panel->screens = screens;
        // Each timer gets the index of its slot, so a wait belongs to one slot only. The slots
        // start without a Task1; InitTask adds it.
        for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
            rr::GameObject& slot = scene.CreateGameObject("Task" + std::to_string(n));
            slot.AddComponent<CountDownTask>().taskNum = n;
            panel->taskList[static_cast<std::size_t>(n)] = slot;
        }
    }

    // Null means the slot holds no task, which is how the tests tell an empty or waiting slot from
    // a filled one. A derived task such as CollectCoins is found through its base.
    Task1* TaskOn(int n) const { return panel->taskList[static_cast<std::size_t>(n)]->GetComponent<Task1>(); }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::FrameLoop> loop;
    DataTask* data = nullptr;
    TaskManager1* panel = nullptr;
    RecordingTaskScreens* screens = nullptr;
};

TEST_F(TaskPanelTest, TheSlotsHoldThreeDifferentTypesAndARestartPicksThemUp) {
    // Fixed seeds make the draws repeatable, and six of them cover more than one outcome.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        prefs.DeleteAll();
        rr::Random::InitState(seed);
        Launch();
        panel->InitTask();
        std::set<TaskType> types;
        int requirements[TaskManager1::MAX_TASK] = {};
        for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
            ASSERT_NE(TaskOn(n), nullptr) << "seed " << seed;
            types.insert(TaskOn(n)->GetTask());
            requirements[n] = TaskOn(n)->requirement;
            EXPECT_GT(requirements[n], 0) << "seed " << seed;
        }
        EXPECT_EQ(types.size(), 3u) << "seed " << seed;
        EXPECT_FALSE(types.count(TaskType::NONE)) << "seed " << seed;

        // The store is not wiped here, so the slots must come back with the requirements they had
        // and not with a new draw.
        Launch();
        panel->InitTask();
        for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
            ASSERT_NE(TaskOn(n), nullptr) << "seed " << seed << " slot " << n << " after a restart";
            EXPECT_EQ(TaskOn(n)->requirement, requirements[n])
                << "seed " << seed << " slot " << n << " after a restart";
        }
    }
}

TEST_F(TaskPanelTest, AWonLevelsTaskNeedsTwoToFiveWinsAndPaysSeventyFiveForEach) {
    std::set<int> seen;
    // Whether all four values from 2 to 5 turn up depends on these sixty seeds, so the final check
    // on the set gives the same result on each run.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        prefs.DeleteAll();
        rr::Random::InitState(seed);
        Launch();
        data->SetCurrentTask(0, TaskType::LEVEL);
        CompleteLevels& task = panel->taskList[0]->AddComponent<CompleteLevels>();
        // The slot names LEVEL only while the component is added. It is cleared again before Init,
        // so that Init finds no task in progress and draws a fresh requirement.
        data->SetCurrentTask(0, TaskType::NONE);
        task.Init();
        EXPECT_GE(task.requirement, 2);
        EXPECT_LE(task.requirement, 5);
        // A draw of 2 pays 150 and a draw of 5 pays 375.
        EXPECT_EQ(task.reward, task.requirement * 75);
        seen.insert(task.requirement);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5})) << "both ends are drawn";
}

TEST_F(TaskPanelTest, ACoinTaskStopsAtItsRequirementPaysOnceAndWaits) {
    Launch();
    data->SetCurrentTask(1, TaskType::COINS);
    // Saving the type and the requirement first makes InitTask resume this task, so the numbers
    // below do not depend on a draw.
    data->SetCurrentRequire(1, 150);
    panel->InitTask();
    ASSERT_NE(dynamic_cast<CollectCoins*>(TaskOn(1)), nullptr);
    panel->AddProgress(TaskType::LEVEL, 1);
    EXPECT_EQ(TaskOn(1)->progress, 0) << "another type counts nothing here";
    panel->AddProgress(TaskType::COINS, 300);
    // Each recorded pair is the slot and the coins. Progress of 300 overshoots the 150 needed, yet
    // the pay is a single 150.
    EXPECT_EQ(screens->paid, (std::vector<std::pair<int, int>>{{1, 150}}));
    EXPECT_EQ(data->getCurrentTask(1), TaskType::NONE);
    EXPECT_EQ(data->GetCurrentRequire(1), 0);
    EXPECT_GT(CountDownTask::TimeLeft(1), 0.0f) << "the slot waits";
    // The saved task and requirement are already clear at this point; the component itself is
    // given one frame to leave the slot.
    loop->RunFrames(1);
    EXPECT_EQ(TaskOn(1), nullptr) << "the task leaves its slot";
    panel->InitTask();
    EXPECT_EQ(TaskOn(1), nullptr) << "a waiting slot takes no task";
}

} // namespace
