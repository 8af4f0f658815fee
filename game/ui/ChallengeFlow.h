#pragma once

// The challenge mode's way to the screens: the list, the win and lose
// screens, the coin label and the heart spend's screens, all through the
// screen controller. Lives on the canvas object beside CanvasManager.

#include "game/modes/ChallengeScreens.h"

class ChallengeFlow : public rr::ComponentOf<ChallengeFlow, ChallengeScreens> {
public:
    void OpenChallenge(bool isOpen) override;
    void OpenWinChallenge(bool isOpen) override;
    void OpenLoseChallenge(bool isOpen) override;
    bool IsWinChallengeOpen() const override;
    void SetTxtCoin(int coin) override;
    HeartScreens& Hearts() override;
    void UnblockInput() override;
    void AddHeart() override;
};
