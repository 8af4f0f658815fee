#pragma once

// The win screen of a normal level: the needle sweeping over the bonus bar's
// five segments (x2 x3 x5 x3 x2), the claim with ad shown at 2 s and the
// plain claim at 5 s, and the next level 1.5 s after a claim. Lives on the
// canvas object beside CanvasManager, whose fields it uses; the multiplier
// under the needle is worked out on every frame, shown or not.

#include "engine/timing/Behaviour.h"
#include "game/services/ShowResult.h"

class WinGame : public rr::ComponentOf<WinGame, rr::Behaviour> {
public:
    static constexpr float kAdsClaimDelay = 2.0f;
    static constexpr float kPlainClaimDelay = 3.0f; // after the claim with ad
    static constexpr float kNextLevelDelay = 1.5f;
    static constexpr float kSweepSeconds = 1.0f;
    static constexpr float kDimmedBar = 0.5f;

    // Collects the bar's highlight frames, in child order.
    void Start() override;
    // The multiplier under the needle and the offer's text.
    void Update() override;

    void PlayWinEff();
    void OpenWinGame(bool isOpen);
    // The plain claim: the level's coins, never multiplied.
    void NextLevel();
    // The claim with ad: the coins times the multiplier after a finished ad.
    void NextLevelAds();
    // What the claim with ad does with the ad's result.
    void OnBonusAd(ShowResult result);

    // The multiplier segment holding r (half-widths from the bar's centre),
    // or -1 when none does (r at or past the right end).
    static int SegmentAt(float r);

private:
    void SetBonus();
    // Starts the needle from the bar's left end, sweeping back and forth.
    void animBonusPlus();
    void StopNeedle();
    rr::Routine EnableAddCoin();
    rr::Routine nextLevel(int coins);

    rr::RoutineHandle mRevealIE;
};
