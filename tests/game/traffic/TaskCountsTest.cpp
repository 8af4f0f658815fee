// What the traffic's contacts count for the tasks: the board hears of them
// through its door, the daily tasks through the store.

#include "TrafficFixture.h"
#include "game/core/DataTask.h"
#include "game/core/TaskCounters.h"

#include <functional>

namespace traffic_test {
namespace {

// The board's door, recording what reaches it.
class CountingBoard : public rr::ComponentOf<CountingBoard, TaskCounters> {
public:
    // Each call adds one, so a contact reported twice by the traffic code shows as 2 where the
    // case expects 1.
    void SetProgressCarBump() override { ++carBumps; }
    void SetProgressFreeCar() override { ++freeCars; }
    void SetProgressObstacleTask() override { ++obstacles; }
    void SetProgressLevelTask() override { ++levels; }
    // Sums the coin amounts instead of counting calls.
    void SetProgressCoinTask(int coin) override { coins += coin; }

    // One board serves all the cases in the test, so it is zeroed before each of them; otherwise
    // the parked car's bump would still show in the obstacle case.
    void Reset() { carBumps = freeCars = obstacles = levels = coins = 0; }

    int carBumps = 0;
    int freeCars = 0;
    int obstacles = 0;
    int levels = 0;
    int coins = 0;
};

class TaskCountsTest : public TrafficFixture {
protected:
    TaskCountsTest() {
        rr::GameObject& tasks = loop.GetScene().CreateGameObject("Tasks");
        data = &tasks.AddComponent<DataTask>();
        board = &tasks.AddComponent<CountingBoard>();
        // The static pointer is what leads callers to this board, since they hold no reference to
        // the Tasks object made here.
        TaskCounters::board = board;
        // Every daily type on offer, so each event shows in its count.
        for (int type = 1; type < kDailyTaskTypeCount; ++type) {
            // Type 0 is left out because the loop starts at 1. A requirement of 100 stays far
            // above the single event each case expects.
            data->SetDailyRequirement(static_cast<DailyTaskType>(type), 100);
        }
    }

    int Daily(DailyTaskType type) const { return data->GetDailyProgress(type); }

    DataTask* data = nullptr;
    CountingBoard* board = nullptr;
};

TEST_F(TaskCountsTest, EachContactCountsOnceForTheBoardAndTheDailyTasks) {
    const Routine there{true, false, 0.3f};
    const Routine back{true, false, -0.3f};
    struct Case {
        const char* what;
        std::function<void(LotPlan&)> lay;
        // Also selects what the wait loop looks for: a lost level, or the driven car in status
        // Exit.
        bool loses; // the contact loses the level; otherwise the car bounces back
        int carBumps, obstacles, bumpsDaily, obstaclesDaily, hitsDaily;
    };
    // The driven car is short (1.7) and starts at z -1 facing +z, so its nose is at z -0.15. The
    // parked car stands crosswise with its near side at 0.55, the obstacle's face is at 2.1 and
    // the pedestrian's at 0.95. All three lie straight ahead with a gap, so the contact comes from
    // driving and not from the layout.
    const Case cases[] = {
        {"a car driven into a parked car",
         [](LotPlan& lot) {
             lot.cars.push_back({{0.0f, 0.0f, 1.0f}, 90.0f, 0});
         },
         false, 1, 0, 1, 0, 0},
        {"a car driven into an obstacle",
         [](LotPlan& lot) {
             lot.obstacles = {{0.0f, 0.0f, 2.5f}};
         },
         false, 0, 1, 0, 1, 0},
        {"a car driven into a walking pedestrian",
         [there, back](LotPlan& lot) {
             lot.men = {{{0.0f, 0.0f, 1.2f}, {there, back}}};
         },
         true, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        board->Reset();
        for (const DailyTaskType type :
             {DailyTaskType::CARS_BUMP, DailyTaskType::OBS_BUMP, DailyTaskType::HIT_PEOPLE}) {
            // Daily progress lives in the one DataTask shared by the cases, so it is cleared along
            // with the board.
            data->SetDailyProgress(type, 0);
        }
        LotPlan lot;
        lot.ring = false;
        lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}};
        // Runs after the driven car is in the list. The parked car is appended behind it, which
        // keeps the driven car at index 0 for the calls below.
        c.lay(lot);
        Build(lot);
        Steps(1);
        Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
        const auto done = [&] {
            return c.loses ? gm->GetIsLose() : Car(0)._touchStatus == CarControler::TouchStatus::Exit;
        };
        // Gives up after 100 physics steps, so a contact that never happens fails the assertion
        // below instead of hanging the test.
        for (int guard = 0; !done() && guard < 100; ++guard) {
            Steps(1);
        }
        // Runs on past the contact so that a second count from the same contact would show, and so
        // that the outcome must still hold afterwards.
        Steps(30);
        ASSERT_TRUE(done()) << c.what;
        EXPECT_EQ(board->carBumps, c.carBumps) << c.what;
        EXPECT_EQ(board->obstacles, c.obstacles) << c.what;
        EXPECT_EQ(Daily(DailyTaskType::CARS_BUMP), c.bumpsDaily) << c.what;
        EXPECT_EQ(Daily(DailyTaskType::OBS_BUMP), c.obstaclesDaily) << c.what;
        EXPECT_EQ(Daily(DailyTaskType::HIT_PEOPLE), c.hitsDaily) << c.what;
        EXPECT_EQ(board->freeCars, 0) << c.what << ": no car left the lot";
    }
}

} // namespace
} // namespace traffic_test
