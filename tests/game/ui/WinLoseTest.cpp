/*
 * Covers the end of a level: the win screen with its bonus needle and two claims, the coin and
 * ticket counters, and the lose screen with its retry and skip. WinWith plays to a win with a
 * chosen pot and NeedleAt fixes the multiplier; the tests then step the clock to just before and
 * just after a delay. Payment is read from the COIN preference and progress from Saved and
 * BuiltId. Ad requests fail here, so finished and skipped ads are passed straight to OnBonusAd and
 * OnSkipAd.
 */
#include "engine/tween/Tweens.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/CollectCoin.h"
#include "game/ui/LoseGame.h"
#include "game/ui/WinGame.h"
#include "tests/game/ui/ScreensFixture.h"

namespace {

class WinScreenTest : public ScreensTest {
protected:
    WinGame& Win() { return *screens->GetComponent<WinGame>(); }
    LoseGame& Lose() { return *screens->GetComponent<LoseGame>(); }

    // Puts the needle at r half-widths from the bar's centre, stopped.
    void NeedleAt(float r) {
        // The needle's tween has to go first, or it would move the needle away again in the frame
        // below.
        rr::Tweens::Kill(*screens->targetBonus);
        const float half = screens->bonusBar->GetComponent<rr::RectTransform>()->Size().x * 0.5f;
        // On a bar 600 wide, half is 300, so r = 0.2 puts the needle at x = 60; -1 and 1 are the
        // two ends.
        screens->targetBonus->anchoredPosition = {r * half, 0.0f};
        // The frame lets bonusCoef and the ad claim's text follow the new position.
        loop->RunFrames(1);
    }

    // A level won with coins in its pot; the win screen open.
    void WinWith(int coins) {
        StartPlaying();
        // The coins go in while the level still runs, because the win screen offers what is in the
        // pot when the level is won.
        manager->AddCarCoin(coins);
        AllCarsOut();
        Advance(3.0);
        loop->RunFrames(1);
        ASSERT_TRUE(Shown(screens->dialogWin));
    }
};

struct SegmentCase {
    float r;
    int coef;
};

class BonusSegmentTest : public WinScreenTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(BonusSegmentTest, TheNeedleGivesTheMultiplierOfItsSegment) {
    WinWith(10);
    // Gives the frame before a known multiplier, 2. The case at r = 1.0 depends on it, since that
    // point keeps whatever came before.
    NeedleAt(0.7f);
    ASSERT_EQ(screens->bonusCoef, 2);
    NeedleAt(GetParam().r);
    EXPECT_EQ(screens->bonusCoef, GetParam().coef);
    // With 10 coins in the pot, the centre's 5 reads "+ 50".
    EXPECT_EQ(TextOf(screens->txtAdsCoin), "+ " + std::to_string(10 * GetParam().coef));
}

// The right end itself is in no segment: the multiplier of the frame before stays.
INSTANTIATE_TEST_SUITE_P(Bar, BonusSegmentTest,
                         ::testing::Values(SegmentCase{0.0f, 5}, SegmentCase{-0.6f, 3},
                                           SegmentCase{-0.2000001f, 3}, SegmentCase{0.2f, 3},
                                           SegmentCase{-1.0f, 2}, SegmentCase{1.0f, 2}));

TEST_F(WinScreenTest, TheClaimWithAdShowsAtTwoSecondsAndThePlainClaimAtFive) {
    WinWith(7);
    EXPECT_FALSE(Shown(screens->groupBtn));
    EXPECT_FALSE(Shown(screens->btnAddCoinAds));
    EXPECT_FALSE(Shown(screens->btnAddCoin));
    EXPECT_TRUE(Shown(screens->hidePanel));
    EXPECT_EQ(TextOf(screens->txtAddCoin), "+ 7");
    // The times count from the open win screen: 1.9 s is before the first claim, 2.05 s after it,
    // and 5.05 s after the second. Input stays blocked by hidePanel until the first claim appears.
    Advance(1.9);
    EXPECT_FALSE(Shown(screens->btnAddCoinAds));
    Advance(0.15);
    EXPECT_TRUE(Shown(screens->btnAddCoinAds));
    EXPECT_TRUE(screens->btnAddCoinAds->interactable);
    EXPECT_FALSE(Shown(screens->hidePanel));
    EXPECT_FALSE(Shown(screens->btnAddCoin));
    Advance(3.0);
    EXPECT_TRUE(Shown(screens->btnAddCoin));
}

TEST_F(WinScreenTest, ADialogOrTheRacePrizeHoldsTheWinScreenBack) {
    StartPlaying();
    // Two things hold the win screen here, and both are up before the cars leave. They are then
    // removed one at a time, to show that either is enough.
    screens->OpenSetting();
    screens->OpenRacePrize(true);
    AllCarsOut();
    Advance(3.5);
    screens->CloseSetting();
    Advance(0.5);
    EXPECT_FALSE(Shown(screens->dialogWin)) << "the race prize is still up";
    // The level counts as passed when the win screen opens, not when the last car is out.
    EXPECT_EQ(Saved(), 0);
    screens->OpenRacePrize(false);
    loop->RunFrames(2);
    EXPECT_TRUE(Shown(screens->dialogWin));
    EXPECT_EQ(Saved(), 1);
}

TEST_F(WinScreenTest, ThePlainClaimPaysTheLevelCoinsWhateverTheNeedleAndBuildsTheNextLevel) {
    WinWith(7);
    // Set after the win, so the claim is the one thing that changes it: 100 + 7 = 107. The needle
    // at the centre would have made it 135.
    prefs.SetInt("COIN", 100);
    Advance(5.0);
    NeedleAt(0.0f);
    screens->btnAddCoin->onClick.Invoke();
    EXPECT_EQ(prefs.GetInt("COIN"), 107);
    EXPECT_FLOAT_EQ(screens->bonusBar->Opacity(), WinGame::kDimmedBar);
    EXPECT_TRUE(Shown(screens->hidePanel));
    // 1.45 s and then 1.55 s after the claim, on either side of the delay.
    Advance(1.45);
    EXPECT_EQ(BuiltId(), 0) << "the next level waits 1.5 s";
    Advance(0.1);
    EXPECT_EQ(BuiltId(), 1);
    EXPECT_FALSE(Shown(screens->dialogWin));
    EXPECT_TRUE(Shown(screens->groupBtn));
    EXPECT_FALSE(Shown(screens->hidePanel));
}

TEST_F(WinScreenTest, AZeroCoinLevelOffersAndPaysZero) {
    WinWith(0);
    EXPECT_EQ(TextOf(screens->txtAddCoin), "+ 0");
    EXPECT_EQ(TextOf(screens->txtAdsCoin), "+ 0");
    // Called directly, so the test need not wait for the claim button to appear.
    screens->NextLevel();
    EXPECT_EQ(prefs.GetInt("COIN"), 0);
}

TEST_F(WinScreenTest, AdResultsPayTheMultipliedCoinsOrRestartTheNeedle) {
    WinWith(10);
    Advance(2.1);
    NeedleAt(0.0f);
    screens->btnAddCoinAds->onClick.Invoke();
    EXPECT_TRUE(Shown(screens->dialogLoadAdsFails)) << "with no ad client the request fails";
    EXPECT_FALSE(Shown(screens->hidePanel));
    EXPECT_FALSE(Shown(screens->dialogLoadingAds));
    EXPECT_EQ(prefs.GetInt("COIN"), 0);
    // The needle was fixed at 0, so a negative x right after the press means that it was sent back
    // and not merely released.
    EXPECT_LT(screens->targetBonus->anchoredPosition.x, 0.0f) << "the needle restarts at the left";

    Win().OnBonusAd(ShowResult::Skipped);
    EXPECT_EQ(prefs.GetInt("COIN"), 0);
    EXPECT_TRUE(Shown(screens->dialogWin));

    // The failed request set the needle moving again; it is fixed at the centre once more so that
    // the reward is known: 10 x 5 = 50.
    NeedleAt(0.0f);
    Win().OnBonusAd(ShowResult::Finished);
    EXPECT_EQ(prefs.GetInt("COIN"), 50);
    Advance(1.6);
    EXPECT_EQ(BuiltId(), 1);
}

TEST_F(WinScreenTest, PayingRollsTheCounterUpInTenStepsAndBlocksInputForABurst) {
    StartPlaying();
    prefs.SetInt("COIN", 100);
    screens->AddCoin(25);
    EXPECT_EQ(prefs.GetInt("COIN"), 125) << "saved at once";
    EXPECT_TRUE(Shown(screens->hidePanel));
    // The first step shows at once, without any time passing, so the loop collects the other nine.
    std::vector<std::string> shown = {TextOf(screens->txtCoin)};
    for (int step = 1; step < 10; ++step) {
        Advance(CoinCounter::kStep);
        shown.push_back(TextOf(screens->txtCoin));
    }
    // A step is a tenth of the amount in whole coins: 25 / 10 gives 2, so ten steps reach 120. The
    // remaining 5 come with the exact total one step later.
    EXPECT_EQ(shown, (std::vector<std::string>{"102", "104", "106", "108", "110", "112", "114", "116", "118",
                                               "120"}));
    Advance(CoinCounter::kStep);
    EXPECT_EQ(TextOf(screens->txtCoin), "125");
    // Input comes back between 0.45 s and 0.55 s after the counter has settled.
    Advance(0.45);
    EXPECT_TRUE(Shown(screens->hidePanel));
    Advance(0.1);
    EXPECT_FALSE(Shown(screens->hidePanel));
    CollectCoin& burst = *screens->animCoin[CoinCounter::kGeneralOrigin];
    // Every coin of the burst has to end hidden and back at its origin, ready for the next
    // payment.
    for (const rr::Ref<rr::GameObject>& coin : burst.coins) {
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_EQ(coin->GetTransform().Position(), burst.GetTransform().Position());
    }
}

TEST_F(WinScreenTest, ATicketShowsTheOldCountForOneSecond) {
    StartPlaying();
    screens->AddTicket(1);
    // The preference changes at once; only the label lags behind, still "0" at 0.95 s and "1" at
    // 1.05 s.
    EXPECT_EQ(prefs.GetInt("TICKET"), 1);
    Advance(0.95);
    EXPECT_EQ(TextOf(screens->txtTicket), "0");
    Advance(0.1);
    EXPECT_EQ(TextOf(screens->txtTicket), "1");
}

TEST_F(WinScreenTest, ALossShowsTheBoardThenTheLoseScreenThenRetry) {
    StartPlaying();
    // Lets the level timer count one second, the value checked after the loss.
    Advance(1.0);
    manager->SetIsLose(true);
    screens->OpenLoseGame(true);
    EXPECT_TRUE(Shown(screens->hidePanel));
    EXPECT_TRUE(Shown(screens->groupBtn));
    Advance(2.0);
    EXPECT_EQ(manager->time, 1) << "the lose screen stopped the level timer";
    EXPECT_TRUE(Shown(screens->dialogLose));
    EXPECT_FALSE(Shown(screens->btnRetry));
    EXPECT_FALSE(Shown(screens->hidePanel));
    // The retry button comes later than the lose screen itself: it is absent 2 s after the loss
    // and present at 5 s.
    Advance(3.0);
    EXPECT_TRUE(Shown(screens->btnRetry));
    screens->btnRetry->onClick.Invoke();
    EXPECT_FALSE(Shown(screens->dialogLose));
    EXPECT_FALSE(manager->isLose);
    Advance(1.05);
    // Counted from zero again: had the timer gone on from the lost attempt, it would read 2.
    EXPECT_EQ(manager->time, 1) << "the replayed level's timer runs";
}

TEST_F(WinScreenTest, AFinishedSkipMovesOnOneLevelAndAFailedOneChangesNothing) {
    // Saved before the scene is built, so that play starts at level 7.
    prefs.SetInt("LEVEL", 7);
    StartPlaying();
    screens->btnSkip->onClick.Invoke();
    EXPECT_EQ(Saved(), 7);
    EXPECT_TRUE(Shown(screens->dialogLoadAdsFails));
    // A finished ad saves and builds level 8 within the call, with no win screen and no coins.
    Lose().OnSkipAd(ShowResult::Finished);
    EXPECT_EQ(Saved(), 8);
    EXPECT_EQ(BuiltId(), 8);
    EXPECT_EQ(prefs.GetInt("COIN"), 0);
}

} // namespace
