#include "engine/render/RenderQualityGovernor.h"

#include <gtest/gtest.h>
#include <vector>

namespace rr {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// A stretch of frames that all take the same time.
struct Phase {
    int frames;
    double milliseconds;
};

struct Outcome {
    RenderQuality last;
    int changes = 0;
};

Outcome RunPhases(const std::vector<Phase>& phases,
                  RenderQualityGovernor governor = RenderQualityGovernor()) {
    Outcome outcome;
    RenderQuality previous = governor.Quality();
    for (const Phase& phase : phases) {
        for (int i = 0; i < phase.frames; ++i) {
            const RenderQuality& now = governor.OnFrame(phase.milliseconds / 1e3, kBudget);
            outcome.changes += now == previous ? 0 : 1;
            previous = now;
        }
    }
    outcome.last = previous;
    return outcome;
}

// Frame times played through a governor, and the quality and the number of
// changes they should leave.
struct Sequence {
    const char* name;
    std::vector<Phase> phases;
    RenderQuality last;
    int changes;
};

void ExpectOutcomes(const std::vector<Sequence>& sequences, const RenderQualityGovernor::Rules& rules) {
    for (const Sequence& c : sequences) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunPhases(c.phases, RenderQualityGovernor(rules));
        EXPECT_FLOAT_EQ(outcome.last.scale, c.last.scale);
        EXPECT_EQ(outcome.last.cheapShadows, c.last.cheapShadows);
        EXPECT_EQ(outcome.changes, c.changes);
    }
}

TEST(RenderQualityGovernorTest, FrameTimeSequencesAndTheQualityTheyLeave) {
    // With the default rules: 20-frame windows judged by the frame three in
    // four lie under, a drop above 17.5 ms aiming under 14.2 ms, a rise when
    // the step above is estimated under 12.5 ms.
    const std::vector<Sequence> cases = {
        {"a machine that keeps up stays sharp", {{300, 10.0}}, {1.0f, false}, 0},
        {"a window short of full decides nothing", {{19, 60.0}}, {1.0f, false}, 0},
        {"a slow frame among fast ones is outvoted",
         {{9, 10.0}, {1, 90.0}, {10, 10.0}, {280, 10.0}},
         {1.0f, false},
         0},
        {"a slow quarter of the frames is outvoted", {{15, 10.0}, {5, 90.0}, {280, 10.0}}, {1.0f, false}, 0},
        // Their median fits, but three frames in ten miss: the rate does not hold.
        {"more than a quarter slow drops though the median fits",
         {{7, 12.0}, {3, 25.0}, {7, 12.0}, {3, 25.0}},
         {0.7f, true},
         1},
        {"just over the budget: 0.8 is estimated to fit", {{20, 19.0}}, {0.8f, true}, 1},
        {"just under the drop threshold holds", {{300, 17.0}}, {1.0f, false}, 0},
        {"three times the budget goes straight to the floor", {{20, 50.0}}, {0.5f, true}, 1},
        {"never below the floor, however slow", {{400, 200.0}}, {0.5f, true}, 1},
        // 0.5 at 8 ms estimates 0.6 at 11.5 ms: room to rise, three windows
        // at a time, then 0.7 at 10.9 ms and so on; back to full, the step
        // once dropped from, takes six.
        {"a load that goes away gives the picture back a step at a time",
         {{22, 50.0}, {800, 8.0}},
         {1.0f, false},
         6},
        // 0.6 at 12 ms estimates 0.7 at 16.3 ms: no room, so no pumping.
        {"a rise estimated not to fit is not tried", {{22, 30.0}, {600, 12.0}}, {0.6f, true}, 1},
    };
    ExpectOutcomes(cases, {});
}

// The window's governor also ends a window after a third of a second, so a
// machine far too slow for the full picture leaves it after a few frames
// instead of twenty; the judgement of at least five still outvotes one slow one.
TEST(RenderQualityGovernorTest, AWindowAlsoEndsAfterItsTimeWithEnoughFrames) {
    RenderQualityGovernor::Rules rules;
    rules.windowSeconds = 20.0 * kBudget;
    const std::vector<Sequence> cases = {
        {"six frames of 60 ms make a third of a second: straight to the floor", {{6, 60.0}}, {0.5f, true}, 1},
        {"fewer frames than the fewest decide nothing, however slow", {{4, 200.0}}, {1.0f, false}, 0},
        {"one slow frame among the fewest is outvoted", {{1, 400.0}, {299, 10.0}}, {1.0f, false}, 0},
        {"just over the budget drops as the count of frames would", {{20, 19.0}}, {0.8f, true}, 1},
    };
    ExpectOutcomes(cases, rules);
}

// A machine whose load comes and goes (another program, a second test run)
// would flip the picture sharp and soft every few seconds; each drop from a
// step makes the next try of it wait twice as long.
TEST(RenderQualityGovernorTest, ALoadThatComesAndGoesIsFollowedLessAndLessOften) {
    RenderQualityGovernor governor;
    RenderQuality previous = governor.Quality();
    std::vector<int> changesPerCycle;
    for (int cycle = 0; cycle < 10; ++cycle) {
        int changes = 0;
        for (const Phase phase : {Phase{40, 30.0}, Phase{400, 6.0}}) {
            for (int i = 0; i < phase.frames; ++i) {
                const RenderQuality& now = governor.OnFrame(phase.milliseconds / 1e3, kBudget);
                changes += now == previous ? 0 : 1;
                previous = now;
            }
        }
        changesPerCycle.push_back(changes);
    }
    EXPECT_GE(changesPerCycle.front(), 3) << "the first busy spell drops, the quiet one rises again";
    for (std::size_t cycle = 1; cycle < changesPerCycle.size(); ++cycle) {
        EXPECT_LE(changesPerCycle[cycle], changesPerCycle[cycle - 1]) << "cycle " << cycle;
    }
    EXPECT_LE(changesPerCycle.back(), 1) << "in the end it stays down through the quiet spells";
}

TEST(RenderQualityGovernorTest, TheFloorAndTheWindowFollowTheRules) {
    RenderQualityGovernor::Rules rules;
    rules.floorScale = 0.7f;
    rules.windowFrames = 5;
    const Outcome outcome = RunPhases({{5, 100.0}}, RenderQualityGovernor(rules));
    EXPECT_FLOAT_EQ(outcome.last.scale, 0.7f);
    EXPECT_TRUE(outcome.last.cheapShadows);
}

TEST(RenderQualityGovernorTest, TheFloorKeepsTheSceneReadableOnEveryWindow) {
    struct Case {
        int shorterSide;
        float floor;
        float lowestStep; // what a hopeless machine ends at
    };
    for (const Case c : {Case{540, 0.5f, 0.5f}, Case{1080, 0.25f, 0.3f}, Case{720, 0.375f, 0.4f},
                         Case{2160, 0.25f, 0.3f}, Case{200, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.shorterSide);
        EXPECT_FLOAT_EQ(RenderQualityGovernor::FloorFor(c.shorterSide), c.floor);
        RenderQualityGovernor::Rules rules;
        rules.floorScale = RenderQualityGovernor::FloorFor(c.shorterSide);
        const Outcome outcome = RunPhases({{200, 500.0}}, RenderQualityGovernor(rules));
        EXPECT_FLOAT_EQ(outcome.last.scale, c.lowestStep);
    }
}

TEST(RenderQualityGovernorTest, TheBudgetIsTheOneOfEachFrame) {
    // 25 ms is slow at 60 frames per second and fine at 30.
    RenderQualityGovernor governor;
    for (int i = 0; i < 100; ++i) {
        governor.OnFrame(0.025, 1.0 / 30.0);
    }
    EXPECT_FLOAT_EQ(governor.Quality().scale, 1.0f);
    EXPECT_FALSE(governor.Quality().cheapShadows);
    for (int i = 0; i < 20; ++i) {
        governor.OnFrame(0.025, kBudget);
    }
    EXPECT_LT(governor.Quality().scale, 1.0f);
}

} // namespace
} // namespace rr
