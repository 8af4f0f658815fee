/*
 * Follows the static instance pointers of six controllers through creation, the first frame and
 * the teardown of their scene. One table of readers is checked at all three moments, so the order
 * of steps in the test is what gives each check its meaning.
 */
#include "game/core/GridGenerate.h"
#include "tests/game/core/LevelFlowFixture.h"

#include <gtest/gtest.h>

namespace {

// Every long-lived controller of the game scene: its slot, and whether the
// controller takes it on creation or only on the first frame.
struct Slot {
    const char* name;
    // A function and not a stored pointer, because the slot changes during the test and has to be
    // read anew at each check.
    const void* (*read)();
    bool onFirstFrame;
};

const Slot kSlots[] = {
    {"DataGame", [] { return static_cast<const void*>(DataGame::instance); }, false},
    {"ObjectPooling", [] { return static_cast<const void*>(ObjectPooling::instance); }, false},
    {"LevelControl", [] { return static_cast<const void*>(LevelControl::instance); }, false},
    {"MusicsManager", [] { return static_cast<const void*>(MusicsManager::instance); }, false},
    {"GridGenerate", [] { return static_cast<const void*>(GridGenerate::instance); }, false},
    {"GameManager", [] { return static_cast<const void*>(GameManager::instance); }, true},
};

TEST_F(LevelFlowTest, ControllersHoldTheirSlotsForTheSceneAndLeaveNoneBehind) {
    Build();
    rr::Scene& scene = loop->GetScene();
    // These two are added by hand, and before any frame runs, so that their slots count as taken
    // on creation.
    scene.CreateGameObject("Audio").AddComponent<MusicsManager>();
    scene.CreateGameObject("Ground").AddComponent<GridGenerate>();
    for (const Slot& slot : kSlots) {
        // Compares two truths: GameManager must still be null here, the others must not be.
        EXPECT_EQ(slot.read() != nullptr, !slot.onFirstFrame) << slot.name << " on creation";
    }
    loop->RunFrames(1);
    for (const Slot& slot : kSlots) {
        EXPECT_NE(slot.read(), nullptr) << slot.name << " after the first frame";
    }
    EXPECT_EQ(GameManager::instance, manager);

    // Destroys the scene with its controllers, so the scene reference above may not be used after
    // this.
    loop.reset();
    for (const Slot& slot : kSlots) {
        EXPECT_EQ(slot.read(), nullptr) << slot.name << " after the scene is torn down";
    }
}

} // namespace
