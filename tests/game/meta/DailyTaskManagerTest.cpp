#include "game/meta/DailyTaskManager.h"

#include "engine/base/ManualClock.h"
#include "engine/base/WallClock.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataTask.h"
#include "tests/game/ui/ScreensFixture.h"

#include <gtest/gtest.h>

namespace {

// The board on the game's canvas, its table replaced by one made for the
// test, opened on a first day.
class DailyTaskManagerTest : public ScreensTest {
protected:
    DailyTaskManagerTest() { rr::WallClock::SetCurrent(&clock); }
    ~DailyTaskManagerTest() override { rr::WallClock::SetCurrent(nullptr); }

    // Every type from CARS_BUMP up to `types`, each with a base of min to max.
    static ScriptableDailyTaskDatas Table(int types, int min, int max) {
        ScriptableDailyTaskDatas table;
        table.Datas.push_back({.Name = "none"});
        for (int type = 1; type <= types; ++type) {
            table.Datas.push_back({.Name = "task " + std::to_string(type),
                                   .DailyTaskType = static_cast<DailyTaskType>(type),
                                   .MinRequirement = min,
                                   .MaxRequirement = max});
        }
        return table;
    }

    DailyTaskManager& Open(ScriptableDailyTaskDatas table) {
        StartPlaying();
        store = &loop->GetScene().CreateGameObject("DataTask").AddComponent<DataTask>();
        DailyTaskManager& board = *DailyTaskManager::instance;
        board.datas = std::move(table);
        screens->OpenDaily(true);
        // The frame that finds no day running, and the one that starts it.
        loop->RunFrames(2);
        return board;
    }

    rr::ManualClock clock;
    DataTask* store = nullptr;
};

// A base of 4 asks 4 events at the 5-point positions, 8 at the 10-point one
// and 12 at the 15-point ones, as shown and as saved for the type.
TEST_F(DailyTaskManagerTest, EachPositionAsksItsBaseTimesItsPointsOverFive) {
    DailyTaskManager& board = Open(Table(7, 4, 4));
    const int asked[] = {4, 4, 8, 12, 12};
    ASSERT_EQ(board.Tasks().size(), 5u);
    for (const rr::Ref<DailyTask>& item : board.Tasks()) {
        EXPECT_EQ(item->GetReward(), board.prizes[static_cast<std::size_t>(item->pos)]);
        EXPECT_EQ(item->GetRequire(), asked[item->pos]) << item->pos;
        EXPECT_EQ(store->GetDailyRequirement(item->GetTaskType()), asked[item->pos]) << item->pos;
    }
}

// With as many types as positions, every type is on the board: a watched
// replacement finds none to draw and leaves the position as it was, instead
// of drawing for ever.
TEST_F(DailyTaskManagerTest, AReplacementWithNoTypeLeftKeepsThePosition) {
    DailyTaskManager& board = Open(Table(5, 2, 2));
    DailyTask& item = *board.Tasks()[2];
    const DailyTaskType type = item.GetTaskType();
    ASSERT_NE(type, DailyTaskType::NONE);
    store->SetDailyProgress(type, 1);
    board.InitNewTask(item, 2);
    EXPECT_EQ(item.GetTaskType(), type);
    EXPECT_EQ(store->GetDailyTask(2), type);
    EXPECT_EQ(store->GetDailyProgress(type), 1);
    EXPECT_EQ(item.GetRequire(), 4);
}

// A save from a build with a longer table may name a type this one lacks:
// that position shows as done instead of reading past the table.
TEST_F(DailyTaskManagerTest, ASavedTypePastTheTableShowsAsDone) {
    DailyTaskManager& board = Open(Table(5, 2, 2));
    store->SetDailyTask(0, DailyTaskType::COINS);
    store->SetOldDailyTask(1, DailyTaskType::CHALLENGE);
    store->SetDailyTask(1, DailyTaskType::NONE);
    board.InitTask();
    for (const int pos : {0, 1}) {
        const DailyTask& item = *board.Tasks()[static_cast<std::size_t>(pos)];
        EXPECT_TRUE(item.completed->ActiveSelf()) << pos;
        EXPECT_EQ(item.GetName(), "none") << pos;
    }
}

// With the day's 50 points the three prizes pay one by one: 300 and 600
// coins, then a ticket, each marked taken at once and closed to another press.
TEST_F(DailyTaskManagerTest, ThePrizesPayTheirCoinsAndTicketAndCloseOnceTaken) {
    DailyTaskManager& board = Open(Table(7, 1, 1));
    prefs.SetInt(SavedKeys::DAILYPROGRESS, 50);
    board.InitTask();
    Advance(1.0);
    ASSERT_EQ(board.GetProg(), 50);
    struct Claim {
        rr::Ref<rr::Button> button;
        rr::Ref<rr::GameObject> mark;
        int coins;
        int tickets;
    };
    const Claim claims[] = {{board.btnPrize15, board.claim15, 300, 0},
                            {board.btnPrize30, board.claim30, 900, 0},
                            {board.btnPrize50, board.claim50, 900, 1}};
    for (int k = 0; k < 3; ++k) {
        const Claim& claim = claims[k];
        ASSERT_TRUE(claim.button->interactable) << k;
        claim.button->onClick.Invoke();
        EXPECT_EQ(prefs.GetInt(SavedKeys::COIN), claim.coins) << k;
        EXPECT_EQ(prefs.GetInt(SavedKeys::TICKET), claim.tickets) << k;
        EXPECT_EQ(store->GetClaimDaily(k), 1) << k;
        EXPECT_TRUE(claim.mark->ActiveSelf()) << k;
        EXPECT_FALSE(claim.button->interactable) << k;
        Advance(1.6);
    }
}

} // namespace
