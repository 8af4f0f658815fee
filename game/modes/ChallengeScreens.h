#pragma once

// The door through which the challenge mode reaches the screens above it:
// its list, its win and lose screens, the coin label, the input block of a
// heart spend and the more-lives refill.

#include "engine/timing/Behaviour.h"

class HeartScreens;

class ChallengeScreens : public rr::Behaviour {
public:
    // The challenge list; opening pauses play and refreshes the rows.
    virtual void OpenChallenge(bool isOpen) = 0;
    virtual void OpenWinChallenge(bool isOpen) = 0;
    // The challenge lose sequence (the board, then the screen).
    virtual void OpenLoseChallenge(bool isOpen) = 0;
    virtual bool IsWinChallengeOpen() const = 0;
    // The coin counter's label, at once (a purchase).
    virtual void SetTxtCoin(int coin) = 0;
    // The screens a heart spend needs, and the lift of its input block.
    virtual HeartScreens& Hearts() = 0;
    virtual void UnblockInput() = 0;
    // One heart for a watched rewarded ad.
    virtual void AddHeart() = 0;
};
