/*
 * Checks how LevelControl gathers the pedestrians of the level in play and freezes them when it
 * ends. GameManager supplies the level through InitLevel, so these tests change levels there and
 * read the resulting list from levelControl. Because the list belongs to one level, entries have
 * to be fetched again after each start.
 */
#include "game/core/LevelControl.h"

#include "game/core/LevelWalker.h"
#include "game/traffic/ManMove.h"
#include "tests/game/core/LevelFlowFixture.h"

namespace {

// The level scripts see pedestrians through their door; these tests check
// what the pedestrian component then does.
ManMove& Walker(const rr::Ref<LevelWalker>& pedestrian) {
    // The cast is to a reference, so a pedestrian of another type throws and fails the test
    // instead of yielding null.
    return dynamic_cast<ManMove&>(*pedestrian);
}

// A walk along x and back: Beat(2) gives a leg of +2 followed by one of -2.
std::vector<Routine> Beat(float distance) {
    Routine out;
    out.moveX = true;
    out.distance = distance;
    Routine back = out;
    back.distance = -distance;
    return {out, back};
}

TEST_F(LevelFlowTest, PedestriansOfTheHumanNodeAreCollectedInOrderAndStartWalking) {
    Start({MakeLevel(0, TinyLevel().Walkers({Beat(2.0f), Beat(3.0f)}))});
    ASSERT_EQ(levelControl->man.size(), 2u);
    EXPECT_EQ(levelControl->man[0]->GetGameObject().Path(), "Level/Human/0");
    EXPECT_EQ(levelControl->man[1]->GetGameObject().Path(), "Level/Human/1");
    EXPECT_EQ(levelControl->curLevel.Get(), manager->curLevel.Get());
    EXPECT_EQ(levelControl->level, 0);
    const glm::vec3 start = levelControl->man[1]->GetTransform().Position();
    // Short enough for the walker to be still on its outward leg of 3, so its x can only have
    // grown.
    Advance(0.3);
    for (const auto& walker : levelControl->man) {
        EXPECT_TRUE(Walker(walker).IsMove());
    }
    EXPECT_GT(levelControl->man[1]->GetTransform().Position().x, start.x + 0.5f);
}

TEST_F(LevelFlowTest, SetManEndFreezesEveryPedestrianForGood) {
    Start({MakeLevel(0, TinyLevel().Walkers({Beat(2.0f), Beat(3.0f)}))});
    Advance(0.3);
    levelControl->SetManEnd();
    std::vector<glm::vec3> frozen;
    for (const auto& walker : levelControl->man) {
        EXPECT_TRUE(Walker(walker).IsEnd());
        // Recorded with no frame in between, so even one more step after the freeze would show in
        // the exact comparison.
        frozen.push_back(walker->GetTransform().Position());
    }
    Advance(5.0);
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        EXPECT_TRUE(Walker(levelControl->man[i]).IsEnd());
        EXPECT_EQ(levelControl->man[i]->GetTransform().Position(), frozen[i]) << i;
    }
}

TEST_F(LevelFlowTest, ReplayRestartsEveryPedestrianFromItsTemplatePosition) {
    Start({MakeLevel(0, TinyLevel().Walkers({Beat(3.0f)}))});
    // Read after the first frame, so the exact match below also needs a walker to stay put through
    // that frame.
    const glm::vec3 authored = levelControl->man[0]->GetTransform().Position();
    Advance(1.2);
    levelControl->SetManEnd();
    manager->InitLevel();
    ASSERT_EQ(levelControl->man.size(), 1u);
    // Taken from the rebuilt list, since the pedestrian seen before InitLevel belongs to the
    // replaced level.
    ManMove& fresh = Walker(levelControl->man[0]);
    EXPECT_EQ(fresh.GetTransform().Position(), authored);
    EXPECT_FALSE(fresh.IsEnd());
    Advance(0.3);
    EXPECT_TRUE(fresh.IsMove());
    EXPECT_GT(fresh.GetTransform().Position().x, authored.x) << "walking its first leg, towards +x";
}

TEST_F(LevelFlowTest, ALevelWithoutHumanHasNoPedestrians) {
    Start({MakeLevel(0, TinyLevel().Walkers({Beat(2.0f)})), MakeLevel(1)});
    ASSERT_EQ(levelControl->man.size(), 1u);
    prefs.SetInt("LEVEL", 1);
    manager->InitLevel();
    EXPECT_TRUE(levelControl->man.empty());
    // On an empty list the freeze must simply do nothing.
    levelControl->SetManEnd();
    Advance(1.0);
    EXPECT_TRUE(levelControl->man.empty());
}

TEST_F(LevelFlowTest, SetLengthWithoutALevelEmptiesTheList) {
    Start({MakeLevel(0, TinyLevel().Walkers({Beat(2.0f)}))});
    // Only LevelControl lets go of the level here, which still stands in the scene with its
    // pedestrian. SetLength must therefore go by its own reference and clear the old entries when
    // that is null.
    levelControl->SetCurLevel(nullptr);
    levelControl->SetLength();
    EXPECT_TRUE(levelControl->man.empty());
}

} // namespace
