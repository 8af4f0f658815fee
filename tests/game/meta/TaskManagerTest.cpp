/*
 * Drives the task board through two fixtures. The first puts a DataTask and a TaskManager in one
 * scene, fires the counting hooks through TaskCounters::board and reads the counts back from
 * DataTask. The second gives the board a small table and bare rows under a parent that is shown or
 * hidden, then checks which tasks are drawn, when a row animates and what a finished task pays and
 * clears. Both install Preferences over a memory store before they create scene objects, and drop
 * the scene before uninstalling them.
 */
#include "game/meta/TaskManager.h"

#include "engine/app/FrameLoop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Template.h"
#include "game/core/DataTask.h"
#include "tests/game/meta/RecordingTaskScreens.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class TaskHooksTest : public ::testing::Test {
protected:
    TaskHooksTest() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::Scene& scene = loop->GetScene();
        scene.CreateGameObject("DataTask").AddComponent<DataTask>();
        tasks = &scene.CreateGameObject("TaskManager").AddComponent<TaskManager>();
    }
    // The scene has to go first: members are destroyed only after this body, so without the reset
    // the components would still be alive when Preferences is uninstalled.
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
    // The last field is what one call adds: 1 for the event hooks, and for coins the amount passed
    // in, so 25 gives 25.
    const Case cases[] = {
        {TaskType::CARS_BUMP, [](TaskCounters& t) { t.SetProgressCarBump(); }, 1},
        {TaskType::FREE_CARS, [](TaskCounters& t) { t.SetProgressFreeCar(); }, 1},
        {TaskType::OBS_BUMP, [](TaskCounters& t) { t.SetProgressObstacleTask(); }, 1},
        {TaskType::LEVEL, [](TaskCounters& t) { t.SetProgressLevelTask(); }, 1},
        {TaskType::COINS, [](TaskCounters& t) { t.SetProgressCoinTask(25); }, 25},
    };
    ASSERT_EQ(TaskCounters::board.Get(), tasks) << "the board names itself on creation";
    DataTask& data = *DataTask::instance;
    // Each hook is checked against all five types. Requirement and progress are set again before
    // every firing, so a count from one round cannot show up in the next, and the requirement of
    // 100 stays above the largest count, 25.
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
    // SetProgress with 0 clears a count, as the test above relies on, so a payment of 0 must not
    // have that effect here: the 40 stays.
    tasks->SetProgressCoinTask(0);
    EXPECT_EQ(data.GetProgress(TaskType::COINS), 40);
}

} // namespace

namespace {

// A board over a table of three tasks (types 1 to 3), its rows bare (a row
// component and its wait; no widgets) under an object that is shown or not.
class TaskBoardTest : public ::testing::Test {
protected:
    TaskBoardTest() : prefs(store) { rr::Preferences::Install(&prefs); }
    ~TaskBoardTest() override {
        loop.reset();
        rr::Preferences::Install(nullptr);
    }

    // Builds the board on an inactive canvas, so that the screens, the row parent, the table and
    // the row template are all set before the canvas is activated and one frame runs. A test that
    // wants saved tasks writes them to prefs before calling this.
    void Launch(bool shown) {
        rr::Scene& scene = loop->GetScene();
        data = &scene.CreateGameObject("DataTask").AddComponent<DataTask>();
        rr::GameObject& rows = scene.CreateGameObject("Board");
        rows.SetActive(shown);
        rr::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.SetActive(false);
        board = &canvas.AddComponent<TaskManager>();
        screens = &canvas.AddComponent<RecordingTaskScreens>();
        board->screens = screens;
        board->ItemParents = rows;
        // The rows follow the type numbers, NONE first and then 1 to 3, and the reward check below
        // looks a row up by that number through GetItem.
        board->datas.Datas = {{"none", 0, TaskType::NONE, 0, 0},
                              {"Bump", 2, TaskType::CARS_BUMP, 5, 5},
                              {"Free", 3, TaskType::FREE_CARS, 4, 4},
                              {"Rock", 7, TaskType::OBS_BUMP, 2, 2}};
        rr::TemplateNode row("itemTask");
        row.AddComponent<CountDownTask>();
        row.AddComponent<TaskItem>();
        board->itemTask = rr::Template(std::move(row));
        canvas.SetActive(true);
        loop->RunFrames(1);
    }

    // Needs a Launch first, because board is null until then.
    TaskItem& Row(int pos) const { return *board->Items()[static_cast<std::size_t>(pos)].Get(); }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::FrameLoop> loop = std::make_unique<rr::FrameLoop>();
    DataTask* data = nullptr;
    TaskManager* board = nullptr;
    RecordingTaskScreens* screens = nullptr;
};

TEST_F(TaskBoardTest, ASavedTaskTheTableCannotShowIsDrawnAgain) {
    struct Case {
        const char* what;
        int savedType;
        int requirement;
    };
    const Case cases[] = {
        {"a type past the table", 5, 100},
        {"a task without a requirement", 2, 0},
    };
    for (const Case& c : cases) {
        // The old scene is dropped before the store is wiped, so no component of the previous case
        // runs over the values saved for the next one.
        loop.reset();
        loop = std::make_unique<rr::FrameLoop>();
        prefs.DeleteAll();
        prefs.SetInt("TASK0", c.savedType);
        // The key ends in the type's name, so type 5 does have a saved requirement of 100 and
        // fails only for lying outside the table, while type 2 is in the table and fails only for
        // its 0.
        prefs.SetInt(std::string("REQUIREMENT").append(kTaskTypeNames[static_cast<std::size_t>(c.savedType)]),
                     c.requirement);
        Launch(false);
        const TaskType drawn = data->GetTask(0);
        EXPECT_NE(drawn, TaskType::NONE) << c.what;
        EXPECT_LT(static_cast<int>(drawn), 4) << c.what;
        EXPECT_GT(Row(0).require, 0) << c.what;
    }
}

TEST_F(TaskBoardTest, AHiddenRowShowsItsProgressAtOnceAndCompletesWhenShown) {
    Launch(false);
    ASSERT_EQ(board->Items().size(), 3u);
    const TaskType type = Row(0).taskType;
    const int require = Row(0).require;
    const int reward = Row(0).reward;
    // The expected values come from the row itself, since the test does not fix which of the three
    // tasks slot 0 draws.
    EXPECT_EQ(reward, require * board->datas.GetItem(static_cast<int>(type)).Coef);
    // One short of the requirement, so the hidden row has a count to show but is not yet complete.
    data->SetProgress(type, require - 1);
    board->InitTask();
    EXPECT_EQ(Row(0).prog, require - 1) << "hidden: no climb";
    EXPECT_FALSE(Row(0).IsAnimating());
    EXPECT_EQ(screens->blocks, 0);

    // This 1 comes on top of the require - 1 already counted and reaches the requirement, which is
    // why the shown row can complete below.
    data->SetProgress(type, 1);
    board->ItemParents->SetActive(true);
    board->InitTask();
    EXPECT_TRUE(Row(0).IsAnimating());
    EXPECT_EQ(screens->blocks, TaskManager::MAX_TASK) << "each shown row's climb blocks input";
    // 150 frames let the climb run to its end. Completion then pays slot 0 once and clears its
    // task, requirement and count, so the slot is empty while it waits.
    loop->RunFrames(150);
    EXPECT_EQ(screens->paid, (std::vector<std::pair<int, int>>{{0, reward}}));
    EXPECT_EQ(data->GetTask(0), TaskType::NONE);
    EXPECT_EQ(data->GetRequirement(type), 0);
    EXPECT_EQ(data->GetProgress(type), 0);
    EXPECT_NEAR(CountDownTask::TimeLeft(0), TaskManager::kWaits[0], 1.0f) << "row 0 waits 15 minutes";
}

} // namespace
