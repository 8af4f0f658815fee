// The race on the level flow in miniature: the standings of five runners and
// their ties, the update a won level starts, the end of a race by the player
// or by a bot, the prizes and the way a race is left.
#include "game/modes/RushModeManager.h"

#include "engine/ui/RectTransform.h"
#include "game/common/SavedKeys.h"
#include "game/meta/ShopKind.h"
#include "game/meta/ShopManager.h"
#include "game/modes/HeartScreens.h"
#include "tests/game/core/LevelFlowFixture.h"

#include <array>
#include <set>

namespace {

// The fifteen steps share this width, so one step is 750 / 15 = 50 units. The checks treat x as
// measured from the middle of the track: its left edge is -375 and its right edge 375.
constexpr float kTrackWidth = 750.0f;

// The screens as the race calls them, counted.
class CountedRace : public rr::ComponentOf<CountedRace, RaceScreens>, public HeartScreens {
public:
    // Answers IsRaceBoardShown. ShowRaceBoard sets it when the race asks for the board, and
    // NewRace sets it directly.
    bool board = false;
    bool prize = false;
    // Sums what is paid instead of keeping the last payment, so a test can also tell that nothing
    // was paid at all.
    int coins = 0;
    int prizesOpened = 0;

    void OpenRaceIntro(bool /*isOpen*/) override {}
    void ShowRaceBoard() override { board = true; }
    bool IsRaceBoardShown() const override { return board; }
    void CloseRaceBoard() override {
        // The race is deleted while the board still counts as shown, and only then is the flag
        // cleared. The leaving test calls this method for the sake of that deletion.
        RushModeManager::instance->DeleteRace();
        board = false;
    }
    void OpenRacePrize(bool isOpen) override {
        prize = isOpen;
        // Closing the prize adds 0, so the count still tells of an opened prize after `prize` has
        // gone back to false.
        prizesOpened += isOpen ? 1 : 0;
    }
    void AddCoin(int coin) override { coins += coin; }
    HeartScreens& Hearts() override { return *this; }
    void OpenMoreLives() override {}
    void BlockInput() override {}
};

// A ladder of fifteen steps that follows the player, with the given steps
// overriding it from entry `from` on.
std::vector<int> Ladder(std::vector<int> tail = {}, std::size_t from = 15) {
    std::vector<int> steps;
    for (int k = 0; k < 15; ++k) {
        // Entries 0 to 13 hold steps 1 to 14, and entry 14 holds 14 again. A bot on the plain
        // ladder therefore stops one short of step 15 and cannot win unless a test overrides an
        // entry.
        steps.push_back(std::min(k + 1, 14));
    }
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // The write has no bounds check, so `from` plus the length of `tail` must not exceed 15.
        // The default of 15 fits only an empty tail.
        steps[from + i] = tail[i];
    }
    return steps;
}

// Builds the race by hand on top of the level flow. A test calls StartWith first, then NewRace for
// a race in progress, then Pin to replace the random draw with known bots. Step, or SetRunnerRank
// with Advance, then plays won levels. Tests that only check ranking, the winner or the prize
// texts set levels and ranks directly after StartWith and need no race under way.
class RaceTest : public LevelFlowTest {
protected:
    // The level flow's first level in play and a race controller with its
    // board and four bots drawn from `profiles`.
    void StartWith(std::vector<ScriptableRushModeData> profiles) {
        Start();
        rr::Scene& scene = loop->GetScene();
        rr::GameObject& object = scene.CreateGameObject("RushModeManager");
        // The object is off while its references are filled in and is switched on at the end, so
        // the controller becomes active with everything in place. A new reference belongs before
        // that switch.
        object.SetActive(false);
        race = &object.AddComponent<RushModeManager>();
        race->datas.Datas = std::move(profiles);
        rr::GameObject& panel = scene.CreateGameObject("dialogRace", &object.GetTransform());
        // The panel is parked before the first update, because the tests expect each slide to
        // bring it back to this very position.
        panel.GetTransform().SetPosition(kParked);
        race->dialogRace = panel;
        rr::RectTransform& track = rr::RectTransform::Create(scene, "runnersParent", &panel.GetTransform());
        track.SetSize({kTrackWidth, 100.0f});
        race->runnersParent = track;
        for (std::size_t i = 0; i < race->bots.size(); ++i) {
            // The index fixes more than the name: ties between bots are settled by their order in
            // this array, so the expected places depend on it.
            race->bots[i] = scene.CreateGameObject("Bot" + std::to_string(i), &track.GetTransform())
                                .AddComponent<Runner>();
        }
        race->player = scene.CreateGameObject("Player", &track.GetTransform()).AddComponent<Runner>();
        race->textLevel = scene.CreateGameObject("textLevel", &panel.GetTransform()).AddComponent<rr::Text>();
        for (std::size_t row = 0; row < race->standings.size(); ++row) {
            race->standings[row] =
                scene.CreateGameObject("Place" + std::to_string(row), &panel.GetTransform())
                    .AddComponent<rr::Text>();
        }
        race->textRank = scene.CreateGameObject("textRank", &object.GetTransform()).AddComponent<rr::Text>();
        race->textClaim =
            scene.CreateGameObject("textClaim", &object.GetTransform()).AddComponent<rr::Text>();
        for (std::size_t i = 0; i < race->medals.size(); ++i) {
            race->medals[i] = scene.CreateGameObject("Medal" + std::to_string(i), &object.GetTransform());
        }
        rr::GameObject& card = scene.CreateGameObject("itemPrize", &object.GetTransform());
        race->itemPrize = card.AddComponent<ChestItem>();
        race->prizeImage = card.AddComponent<rr::Image>();
        // The chest item and the race share one image, so a picture set through either of them
        // shows up in `prizeImage`.
        race->itemPrize->imgPrize = race->prizeImage;
        // A marker number for the coin picture. The lost race looks for the same 7 on the image to
        // know that the coin picture was chosen.
        race->itemPrize->imgCoin = 7;
        screens = &object.AddComponent<CountedRace>();
        race->raceScreens = *screens;
        object.SetActive(true);
        loop->RunFrames(1);
    }

    // A race set up as the start button's continuation does.
    void NewRace() {
        // Init draws the bots at random and sets the level back to 0. The board flag is needed as
        // well, since a level won without the board does not move the race.
        race->Init();
        screens->board = true;
    }

    // The bots' profiles, by table index, in the order of bots.
    void Pin(std::array<int, 4> indices) {
        // Init has already filled this list with its own draw, so Pin has to come after NewRace.
        // Called the other way round, the draw would replace the pinned profiles.
        race->botLevel.clear();
        for (std::size_t i = 0; i < indices.size(); ++i) {
            race->botLevel.push_back(race->datas.GetItem(indices[i]));
            // The runner's name has to change with its profile, because the standings texts are
            // checked against these names.
            race->bots[i]->SetName(race->botLevel.back().name, RushModeManager::kPlayerName);
        }
    }

    // One won level's standings update, run to its end.
    void Step(int level = -1) {
        // With -1 the race moves on by one level, so two such calls from the start lead to level
        // 2. Another value is the level itself: 9 puts the player on step 9 and the bots on entry
        // 8 of their ladders.
        race->SetRunnerRank(level);
        // The update is already over 4.05 s after its start in the sliding test, so 4.1 s is
        // enough to pass its end and open a prize if the race was decided.
        Advance(4.1);
    }

    // Gathers the places in bot order so that one comparison covers four bots and a failure prints
    // them together.
    std::array<int, 4> BotRanks() const {
        std::array<int, 4> ranks{};
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            ranks[i] = race->bots[i]->rank;
        }
        return ranks;
    }

    // Returns the first active medal, or -1 when none is active. Index 0 belongs to first place, 1
    // to second and 2 to the third, fourth and fifth.
    int ShownMedal() const {
        for (std::size_t i = 0; i < race->medals.size(); ++i) {
            if (race->medals[i]->ActiveSelf()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The resting place of the panel, 1400 units above the height of 0 at which it is in view.
    static constexpr glm::vec3 kParked{0.0f, 1400.0f, 0.0f};
    RushModeManager* race = nullptr;
    CountedRace* screens = nullptr;
};

// The names differ while the ladders are equal, so on any level the bots share one step. Up to
// level 14 that is the player's step too, and at level 15 they stay on 14.
std::vector<ScriptableRushModeData> FourFollowers() {
    return {{"Ann", Ladder()}, {"Bo", Ladder()}, {"Cy", Ladder()}, {"Di", Ladder()}};
}

// Levels go in and places come out, with the bots in index order in both arrays.
struct RankCase {
    const char* what;
    int player;
    std::array<int, 4> bots;
    int playerRank;
    std::array<int, 4> botRanks;
};

TEST_F(RaceTest, StandingsPlaceTheHighestStepFirstAndBreakTiesByTheirOrder) {
    // The expected places fit handing out 5 down to 1 from the lowest step up, with the bots of a
    // step in order and the player after them. In the second case bots 0 and 1 on step 2 get 5 and
    // 4, the player on 5 gets 3, bot 2 on 7 gets 2 and bot 3 on 9 gets 1.
    const RankCase cases[] = {
        {"all apart", 3, {1, 2, 4, 5}, 3, {5, 4, 2, 1}},
        {"two bots on one step: the earlier bot places behind", 5, {2, 2, 7, 9}, 3, {5, 4, 2, 1}},
        {"the player beats every bot on the same step", 4, {4, 4, 1, 4}, 1, {4, 3, 5, 2}},
        {"all five on one step", 6, {6, 6, 6, 6}, 1, {5, 4, 3, 2}},
        {"the player and a bot both on the last step", 15, {15, 12, 3, 14}, 1, {2, 4, 5, 3}},
    };
    StartWith(FourFollowers());
    for (const RankCase& c : cases) {
        // The race is shared by the cases, so every runner's level is set again before each
        // ranking and nothing is left from the case before.
        race->player->level = c.player;
        for (std::size_t i = 0; i < c.bots.size(); ++i) {
            race->bots[i]->level = c.bots[i];
        }
        race->RankRunners();
        EXPECT_EQ(race->player->rank, c.playerRank) << c.what;
        EXPECT_EQ(BotRanks(), c.botRanks) << c.what;
    }
}

TEST_F(RaceTest, ARunnerOffTheLadderKeepsItsPlaceAndPosition) {
    StartWith(FourFollowers());
    race->player->level = 2;
    race->bots[0]->level = 0;
    // Place and position are given recognisable values beforehand. A ranking that touched this bot
    // would have to overwrite at least the position, which no step of the track matches.
    race->bots[0]->rank = 3;
    race->bots[0]->GetTransform().SetLocalPosition({-123.0f, 0.0f, 0.0f});
    for (std::size_t i = 1; i < 4; ++i) {
        race->bots[i]->level = 1;
    }
    // Bots 1 to 3 on step 1 take places 5, 4 and 3, and the player on step 2 takes 2. First place
    // stays empty, and place 3 is held twice because bot 0 keeps its old one.
    race->RankRunners();
    EXPECT_EQ(race->bots[0]->rank, 3) << "step 0 is outside the ranking";
    EXPECT_FLOAT_EQ(race->bots[0]->GetTransform().LocalPosition().x, -123.0f);
    EXPECT_EQ(race->player->rank, 2) << "the four on the ladder take places 5 down to 2";
}

struct WinnerCase {
    const char* what;
    int player;
    std::array<int, 4> bots;
    int winner; // -1 none, 4 the player, else the bot
};

TEST_F(RaceTest, TheWinnerStandsExactlyOnTheLastStepAndThePlayerComesFirst) {
    const WinnerCase cases[] = {
        {"nobody there yet", 14, {14, 13, 2, 14}, -1},
        {"the player and a bot", 15, {3, 15, 2, 1}, 4},
        {"two bots: the first in order", 9, {2, 15, 15, 1}, 1},
        {"past the last step does not count", 16, {16, 1, 1, 1}, -1},
    };
    StartWith(FourFollowers());
    for (const WinnerCase& c : cases) {
        race->player->level = c.player;
        for (std::size_t i = 0; i < c.bots.size(); ++i) {
            race->bots[i]->level = c.bots[i];
        }
        const Runner* winner = race->FindWinner();
        // The array is read only for a winner of 0 to 3, so -1 and 4 are never used as an index.
        const Runner* expected = c.winner == -1  ? nullptr
                                 : c.winner == 4 ? race->player.Get()
                                                 : race->bots[static_cast<std::size_t>(c.winner)].Get();
        EXPECT_EQ(winner, expected) << c.what;
    }
}

TEST_F(RaceTest, TheDrawTakesFourDifferentProfilesAndNamesTheRunners) {
    StartWith(FourFollowers());
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Seeding before each draw makes a failure repeatable from the seed in the message.
        rr::Random::InitState(seed);
        race->Init();
        ASSERT_EQ(race->botLevel.size(), 4u);
        // A set drops duplicates, so a profile drawn twice would leave fewer than four names.
        std::set<std::string> names;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(race->bots[i]->runnerName, race->botLevel[i].name);
            names.insert(race->botLevel[i].name);
        }
        EXPECT_EQ(names.size(), 4u) << "seed " << seed << ": four profiles make exactly one set of four";
        EXPECT_EQ(race->player->runnerName, "Player");
        EXPECT_EQ(race->curLevel, 0);
    }
}

TEST_F(RaceTest, AWonLevelMovesEveryoneAndTheBoardSlidesInAndBack) {
    // On the first level Ann goes to 3 and Cy to 2, while Bo, Di and the player stand on 1. Of
    // those three Bo gets place 5, Di 4 and the player 3, which gives the standings checked below.
    StartWith({{"Ann", Ladder({3}, 0)}, {"Bo", Ladder()}, {"Cy", Ladder({2}, 0)}, {"Di", Ladder()}});
    NewRace();
    Pin({0, 1, 2, 3});
    race->SetRunnerRank(-1);
    EXPECT_TRUE(race->IsUpdating());
    Advance(1.05);
    EXPECT_NEAR(race->dialogRace->GetTransform().LocalPosition().y, 0.0f, 1.0f) << "in view after a second";
    EXPECT_TRUE(race->textLevel->GetGameObject().ActiveSelf());
    EXPECT_EQ(race->textLevel->text, "Level 1/15");
    EXPECT_EQ(race->player->level, 1);
    EXPECT_EQ((std::array<int, 4>{race->bots[0]->level, race->bots[1]->level, race->bots[2]->level,
                                  race->bots[3]->level}),
              (std::array<int, 4>{3, 1, 2, 1}))
        << "each bot on entry 0 of its ladder";
    EXPECT_EQ(race->player->rank, 3);
    // The track has five children, numbered from 0, so 4 is the last of them.
    EXPECT_EQ(race->bots[0]->GetTransform().SiblingIndex(), 4u) << "the leader is drawn last";
    EXPECT_EQ(race->standings[0]->text, "1st   Ann   3");
    EXPECT_EQ(race->standings[2]->text, "3rd   You   1");
    EXPECT_EQ(race->standings[4]->text, "5th   Bo   1") << "the earlier of two bots on a step places behind";
    Advance(3.0);
    EXPECT_FALSE(race->IsUpdating());
    EXPECT_FALSE(race->textLevel->GetGameObject().ActiveSelf());
    EXPECT_NEAR(race->dialogRace->GetTransform().Position().y, kParked.y, 0.5f) << "back where it rests";
    const float step = kTrackWidth / 15.0f;
    // Step 1 lies at 750 * (1/15 - 0.5) = -325. The runner may stand up to 25 units further on, so
    // a range from -325 to -300 is checked instead of one value.
    const float x = race->player->GetTransform().LocalPosition().x;
    EXPECT_GE(x, kTrackWidth * (1.0f / 15.0f - 0.5f) - 0.01f);
    EXPECT_LE(x, kTrackWidth * (1.0f / 15.0f - 0.5f) + step * 0.5f + 0.01f) << "step 1, up to half a step on";
    EXPECT_FALSE(screens->prize) << "nobody on the last step";
}

TEST_F(RaceTest, AWonLevelWaitsForTheBoardBeforeItsWinScreen) {
    StartWith(FourFollowers());
    NewRace();
    Pin({0, 1, 2, 3});
    AllCarsOut();
    // Counted from the last car, the board starts at 3 s and holds the win back until 7.5 s. The
    // checks at 2.9, 3.1, 7.4 and 7.7 s stand close on either side of both moments.
    Advance(2.9);
    EXPECT_FALSE(race->IsUpdating());
    Advance(0.2);
    EXPECT_TRUE(race->IsUpdating()) << "3 s after the last car the board moves";
    EXPECT_EQ(race->curLevel, 1);
    Advance(4.3);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Waiting) << "4.5 s on the board";
    Advance(0.3);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Done);
}

TEST_F(RaceTest, WithoutARaceAWonLevelDoesNotWait) {
    StartWith(FourFollowers());
    // NewRace is left out, so the board flag is still false. The win is done at 3.1 s, a moment at
    // which a race would only have begun to move its board.
    AllCarsOut();
    Advance(3.1);
    EXPECT_EQ(manager->GetWinStage(), GameManager::WinStage::Done);
    EXPECT_EQ(race->curLevel, 0) << "no board, no step";
}

TEST_F(RaceTest, ALostRaceAndItsCoinsByPlace) {
    // Bo reaches the last step with the player on step 9; Ann is ahead of the
    // player and Cy and Di behind, so the player is third.
    StartWith({{"Ann", Ladder({12}, 8)}, {"Bo", Ladder({15}, 8)}, {"Cy", Ladder()}, {"Di", Ladder({5}, 8)}});
    data->SetCurrentCoin(0);
    NewRace();
    Pin({0, 1, 2, 3});
    // Entry 8 puts Ann on 12, Bo on 15, Cy on 9 and Di on 5. Cy shares step 9 with the player and
    // places behind, so the order is Bo, Ann, the player, Cy, Di.
    Step(9);
    EXPECT_EQ(race->player->rank, 3);
    ASSERT_TRUE(screens->prize) << "the race ends after the update that put a bot on 15";
    EXPECT_EQ(race->racePrize, RushModeManager::RacePrize::COIN);
    EXPECT_EQ(race->textRank->text, "You finished in 3'rd place");
    EXPECT_EQ(race->textClaim->text, "<sprite=0> 500");
    EXPECT_EQ(ShownMedal(), 2);
    EXPECT_EQ(race->prizeImage->sprite, 7u) << "the coin picture";
    // The list is taken before the prize is collected, so the later comparison would show a skin
    // given along with the coins.
    const std::vector<int> unownedBefore = ShopKind::Of(0).NotOwned();
    race->GetPrize();
    EXPECT_EQ(screens->coins, 500);
    EXPECT_EQ(ShopKind::Of(0).NotOwned(), unownedBefore) << "a coin prize touches no skin";
    EXPECT_FALSE(screens->board);
    EXPECT_FALSE(screens->prize);
}

struct PlaceCase {
    int rank;
    const char* text;
    int medal;
    int coins;
};

TEST_F(RaceTest, EveryPlaceHasItsWordsMedalAndCoins) {
    // First place is missing here because it wins a skin and takes other words. Its entry in the
    // coin table is checked separately after the loop.
    const PlaceCase cases[] = {
        {2, "You finished in 2'nd place", 1, 1000},
        {3, "You finished in 3'rd place", 2, 500},
        {4, "You finished in 4'th place", 2, 300},
        {5, "You finished in 5'th place", 2, 200},
    };
    StartWith(FourFollowers());
    for (const PlaceCase& c : cases) {
        // The place is set by hand and the race ended directly, so the words and prizes are tested
        // without playing a level.
        race->player->rank = c.rank;
        race->EndRace();
        EXPECT_EQ(race->textRank->text, c.text);
        EXPECT_EQ(ShownMedal(), c.medal) << c.text;
        EXPECT_EQ(race->textClaim->text, "<sprite=0> " + std::to_string(c.coins));
        EXPECT_EQ(RushModeManager::GetPlayerPrize(c.rank), c.coins);
    }
    EXPECT_EQ(RushModeManager::GetPlayerPrize(1), 2000);
    EXPECT_EQ(RushModeManager::GetPlayerPrize(0), 0);
    EXPECT_EQ(RushModeManager::GetPlayerPrize(6), 0);
    race->player->rank = 0;
    // A marker text: if EndRace wrote any words for rank 0, the marker would be gone.
    race->textRank->text = "unchanged";
    race->EndRace();
    EXPECT_EQ(race->textRank->text, "unchanged") << "a rank outside 1-5 changes nothing";
}

// Every skin owned but one man skin.
void OwnAllBut(int manId) {
    for (int kind = 0; kind < 4; ++kind) {
        const ShopKind& shop = ShopKind::Of(kind);
        for (int id = 0; id < shop.count; ++id) {
            shop.SetOwned(id);
        }
    }
    // The loop has just marked this skin as owned, so its saved value is put back to 0 afterwards.
    // Done before the loop, the change would be lost.
    rr::Preferences::Shared().SetInt(std::string(SavedKeys::MAN_OWNED_PREFIX) + std::to_string(manId), 0);
}

TEST_F(RaceTest, FirstPlaceWinsTheLastUnownedSkinAndNoCoins) {
    StartWith(FourFollowers());
    // With a single skin left to win, the random prize has one possible outcome and can be checked
    // by type and index.
    OwnAllBut(6);
    NewRace();
    Pin({0, 1, 2, 3});
    // Level 15 reads entry 14, which holds 14 on the plain ladder, so the player reaches the last
    // step alone.
    Step(15);
    ASSERT_TRUE(screens->prize);
    EXPECT_EQ(race->player->rank, 1);
    EXPECT_EQ(race->racePrize, RushModeManager::RacePrize::SKIN);
    EXPECT_EQ(race->textRank->text, "You finished in 1'st place");
    EXPECT_EQ(race->textClaim->text, "Awesome");
    EXPECT_EQ(ShownMedal(), 0);
    EXPECT_EQ(race->itemPrize->prize.GetSkinType(), PrizeItemType::SkinType::MAN);
    EXPECT_EQ(race->itemPrize->prize.GetIndex(), 6);
    race->GetPrize();
    EXPECT_TRUE(ShopKind::Of(static_cast<int>(ShopManager::ShopType::Man)).IsOwned(6));
    EXPECT_EQ(screens->coins, 0) << "first place's 2000 coins are never paid";
}

TEST_F(RaceTest, FirstPlaceWithEverySkinOwnedDrawsAndPaysNothing) {
    // Entry 14 is the one read at level 15, so Ann arrives on the last step together with the
    // player.
    StartWith({{"Ann", Ladder({15}, 14)}, {"Bo", Ladder()}, {"Cy", Ladder()}, {"Di", Ladder()}});
    OwnAllBut(6);
    ShopKind::Of(static_cast<int>(ShopManager::ShopType::Man)).SetOwned(6);
    // The prize is reset to its default first, so no skin set earlier on the item is mistaken for
    // one drawn here.
    race->itemPrize->prize = PrizeItemType();
    NewRace();
    Pin({0, 1, 2, 3});
    Step(15);
    EXPECT_EQ(race->player->rank, 1) << "Ann ties on 15; the player places ahead";
    EXPECT_EQ(race->bots[0]->rank, 2);
    EXPECT_EQ(race->racePrize, RushModeManager::RacePrize::SKIN);
    race->GetPrize();
    EXPECT_EQ(screens->coins, 0);
    EXPECT_FALSE(screens->board) << "the race is over all the same";
}

TEST_F(RaceTest, LeavingMidUpdatePutsEveryoneAtTheStartAndTheBoardAway) {
    StartWith(FourFollowers());
    NewRace();
    Pin({0, 1, 2, 3});
    // A finished update first moves the runners off the start. Without it, finding them back at
    // the left edge would prove little.
    Step(5);
    race->SetRunnerRank(-1);
    Advance(0.5);
    screens->CloseRaceBoard();
    Advance(0.1);
    EXPECT_FALSE(race->IsUpdating());
    EXPECT_FLOAT_EQ(race->dialogRace->GetTransform().Position().y, kParked.y);
    EXPECT_FALSE(race->textLevel->GetGameObject().ActiveSelf());
    for (Runner* runner : {race->player.Get(), race->bots[0].Get(), race->bots[3].Get()}) {
        EXPECT_EQ(runner->level, 0);
        EXPECT_FLOAT_EQ(runner->GetTransform().LocalPosition().x, -kTrackWidth * 0.5f)
            << "the left edge at once";
    }
    // This runs past the moment at which the interrupted update would have ended, so an ending
    // that was still pending would have opened a prize by now.
    Advance(4.0);
    EXPECT_EQ(screens->prizesOpened, 0) << "a race left gives no prize";
}

TEST_F(RaceTest, AnUpdateStartedDuringAnotherStillSlidesBackToWhereThePanelRests) {
    StartWith(FourFollowers());
    NewRace();
    Pin({0, 1, 2, 3});
    race->SetRunnerRank(-1);
    // After 0.6 s of a slide of about one second the panel is between its two positions. A second
    // update that took this spot for the resting place would leave the panel there.
    Advance(0.6);
    race->SetRunnerRank(-1);
    Advance(4.1);
    EXPECT_EQ(race->curLevel, 2);
    EXPECT_NEAR(race->dialogRace->GetTransform().Position().y, kParked.y, 0.5f)
        << "not where the first slide had got to";
}

TEST_F(RaceTest, TheLightTurnsAFullCircleEveryThreeSecondsUntilStopped) {
    StartWith(FourFollowers());
    rr::GameObject& light = loop->GetScene().CreateGameObject("prizeLight");
    // StartWith leaves this reference unset, so the test supplies its own light.
    race->prizeLight = light;
    race->RotateLight(true);
    // A full circle in 3 s is 120 degrees a second, so 0.75 s gives 90. The tolerance of 2 degrees
    // equals 1/60 s of turning.
    Advance(0.75);
    EXPECT_NEAR(light.GetTransform().LocalEulerAngles().z, 90.0f, 2.0f);
    race->RotateLight(false);
    const float stopped = light.GetTransform().LocalEulerAngles().z;
    Advance(1.0);
    EXPECT_FLOAT_EQ(light.GetTransform().LocalEulerAngles().z, stopped) << "stops where it stands";
}

} // namespace
