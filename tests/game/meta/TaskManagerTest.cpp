#include "game/meta/TaskManager.h"

#include "engine/app/FrameLoop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/core/DataTask.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TaskHooksTest : public ::testing::Test {
protected:
    TaskHooksTest() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::Scene& scene = loop->GetScene();
        scene.CreateGameObject("DataTask").AddComponent<DataTask>();
        tasks = &scene.CreateGameObject("TaskManager").AddComponent<TaskManager>();
    }
    ~TaskHooksTest() override {
        loop.reset();
        rr::Preferences::Install(nullptr);
    }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::FrameLoop> loop = std::make_unique<rr::FrameLoop>();
    TaskManager* tasks = nullptr;
};

TEST_F(TaskHooksTest, EachHookCountsItsOwnTypeOnly) {
    struct Case {
        TaskType type;
        std::function<void(TaskCounters&)> fire;
        int counted;
    };
    const Case cases[] = {
        {TaskType::CARS_BUMP, [](TaskCounters& t) { t.SetProgressCarBump(); }, 1},
        {TaskType::FREE_CARS, [](TaskCounters& t) { t.SetProgressFreeCar(); }, 1},
        {TaskType::OBS_BUMP, [](TaskCounters& t) { t.SetProgressObstacleTask(); }, 1},
        {TaskType::LEVEL, [](TaskCounters& t) { t.SetProgressLevelTask(); }, 1},
        {TaskType::COINS, [](TaskCounters& t) { t.SetProgressCoinTask(25); }, 25},
    };
    ASSERT_EQ(TaskCounters::board.Get(), tasks) << "the board names itself on creation";
    DataTask& data = *DataTask::instance;
    for (const Case& fired : cases) {
        for (const Case& offered : cases) {
            data.SetRequirement(offered.type, 100);
            data.SetProgress(offered.type, 0);
        }
        fired.fire(*TaskCounters::board.Get());
        for (const Case& offered : cases) {
            EXPECT_EQ(data.GetProgress(offered.type), offered.type == fired.type ? fired.counted : 0)
                << TaskTypeName(offered.type) << " after the hook of " << TaskTypeName(fired.type);
        }
    }
}

TEST_F(TaskHooksTest, APaymentOfNothingKeepsTheCoinCount) {
    DataTask& data = *DataTask::instance;
    data.SetRequirement(TaskType::COINS, 100);
    tasks->SetProgressCoinTask(40);
    tasks->SetProgressCoinTask(0);
    EXPECT_EQ(data.GetProgress(TaskType::COINS), 40);
}

} // namespace
