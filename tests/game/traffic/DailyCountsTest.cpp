/*
 * Checks which traffic events raise which daily task count, using the real task store next to a
 * built lot. The fixture creates the store first; the test then puts the daily types on offer,
 * builds the lot, lets the case act, and compares the progress of each type. A case lists only the
 * counts it expects to change, so a count raised for the wrong type also fails.
 */
#include "TrafficFixture.h"
#include "game/core/DataTask.h"

#include <functional>
#include <map>

namespace traffic_test {
namespace {

// What the traffic counts for the daily tasks, each event once and only the
// events of the first car controller: with every daily type on offer (a
// requirement of 100), one contact or one car counted out, then the saved
// count of every type.
struct DailyCase {
    const char* name;
    LotPlan lot;
    // Takes the fixture so that a case can use its helpers. A pointer to a member function without
    // arguments, such as DriveCar0, fits here as well as a lambda.
    std::function<void(class DailyCountsTest&)> act;
    std::map<DailyTaskType, int> counts; // the others stay 0
    bool lost = false;                   // the contact happened: a pedestrian was hit
};

class DailyCountsTest : public TrafficFixture, public ::testing::WithParamInterface<DailyCase> {
public:
    // Public, like the helper below, because the cases refer to these from outside the class.
    void DriveCar0() {
        Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
        // 60 steps are 1.2 s, enough for the car to cover the short gap and hit what stands ahead
        // of it in these lots.
        Steps(60);
    }

    // Puts car index into the barrier's trigger, as a car driving out would be.
    void ArriveAtTheBarrier(int index) {
        const rr::Transform* barrier = gm->curLevel->GetTransform().Find("Barrier");
        CarObject(index).GetTransform().SetPosition(barrier->Position());
        Steps(2);
    }

protected:
    // The store is created in the constructor, so it exists before a test sets requirements on it
    // or builds a lot.
    DailyCountsTest() { store = &loop.GetScene().CreateGameObject("DataTask").AddComponent<DataTask>(); }

    DataTask* store = nullptr;
};

LotPlan Lot(std::vector<CarPlan> cars, std::vector<glm::vec3> obstacles = {}, std::vector<ManPlan> men = {},
            bool ring = false) {
    LotPlan lot;
    lot.ring = ring;
    lot.cars = std::move(cars);
    lot.obstacles = std::move(obstacles);
    lot.men = std::move(men);
    return lot;
}

TEST_P(DailyCountsTest, EachEventCountsForItsOwnDailyTypeOnce) {
    const DailyCase& c = GetParam();
    // Value 0 is left out here and in the check below; the types under test begin at 1.
    for (int type = 1; type < kDailyTaskTypeCount; ++type) {
        // A requirement of 100 lies far above the single event of a case, so no task is completed
        // along the way.
        store->SetDailyRequirement(static_cast<DailyTaskType>(type), 100);
    }
    Build(c.lot);
    Steps(1);
    c.act(*this);
    for (int value = 1; value < kDailyTaskTypeCount; ++value) {
        const auto type = static_cast<DailyTaskType>(value);
        const auto expected = c.counts.find(type);
        // A type missing from the map is expected to be 0, which makes an unwanted count fail just
        // as a missing one does.
        EXPECT_EQ(store->GetDailyProgress(type), expected == c.counts.end() ? 0 : expected->second)
            << DailyTaskTypeName(type);
    }
    EXPECT_EQ(gm->GetIsLose(), c.lost);
}

const CarPlan kShort{{0.0f, 0.0f, -1.0f}, 0.0f, 0};
// Turned by 90 degrees and two units ahead of the other car, so it lies across that car's lane and
// is struck on its side.
const CarPlan kCrossing{{0.0f, 0.0f, 1.0f}, 90.0f, 0};

// Two cases repeat a contact with the plan's fourth field set to true and expect no counts. The
// pedestrian one also expects the level not to be lost, as its lost flag keeps the default false.
INSTANTIATE_TEST_SUITE_P(
    Events, DailyCountsTest,
    ::testing::Values(DailyCase{"ACarBumpingIntoACar",
                                Lot({kShort, kCrossing}),
                                &DailyCountsTest::DriveCar0,
                                {{DailyTaskType::CARS_BUMP, 1}}},
                      DailyCase{"ASecondControllerBumpingIntoACar",
                                Lot({{{0.0f, 0.0f, -1.0f}, 0.0f, 0, true}, kCrossing}),
                                &DailyCountsTest::DriveCar0,
                                {}},
                      DailyCase{"ACarBumpingIntoAnObstacle",
                                Lot({kShort}, {{0.0f, 0.0f, 1.0f}}),
                                &DailyCountsTest::DriveCar0,
                                {{DailyTaskType::OBS_BUMP, 1}}},
                      DailyCase{"ACarHittingAPedestrian",
                                Lot({{{0.0f, 0.0f, -2.0f}, 0.0f, 0}}, {}, {{{0.0f, 0.0f, 1.0f}, {}}}),
                                &DailyCountsTest::DriveCar0,
                                {{DailyTaskType::HIT_PEOPLE, 1}},
                                true},
                      DailyCase{"ASecondControllerHittingAPedestrian",
                                Lot({{{0.0f, 0.0f, -2.0f}, 0.0f, 0, true}}, {}, {{{0.0f, 0.0f, 1.0f}, {}}}),
                                &DailyCountsTest::DriveCar0,
                                {}},
                      DailyCase{"ALongCarCountedOut",
                                Lot({{{1.0f, 0.0f, 0.0f}, 0.0f, 2}}, {}, {}, true),
                                [](DailyCountsTest& test) {
                                    test.ArriveAtTheBarrier(0);
                                    // The same car arrives a second time, and the count must still
                                    // be 1.
                                    test.ArriveAtTheBarrier(0);
                                },
                                {{DailyTaskType::FREE_LONG_CARS, 1}}},
                      DailyCase{"AMediumCarCountedOut",
                                Lot({{{1.0f, 0.0f, 0.0f}, 0.0f, 1}}, {}, {}, true),
                                [](DailyCountsTest& test) { test.ArriveAtTheBarrier(0); },
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace traffic_test
