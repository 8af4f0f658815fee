#pragma once

// The door through which the race reaches the screens above it: its
// introduction, its board and its prize dialog, the coin payment and the
// screens of the heart spend that starts it.

#include "engine/timing/Behaviour.h"

class HeartScreens;

class RaceScreens : public rr::Behaviour {
public:
    // The introduction; opening pauses play, closing resumes it.
    virtual void OpenRaceIntro(bool isOpen) = 0;
    // The race set up: its board up for the whole race, the spend's input
    // block lifted.
    virtual void ShowRaceBoard() = 0;
    virtual bool IsRaceBoardShown() const = 0;
    // The race over: the runners back at the start, the board down.
    virtual void CloseRaceBoard() = 0;
    virtual void OpenRacePrize(bool isOpen) = 0;
    // Pays coins into the HUD counter with its roll-up and fly-in.
    virtual void AddCoin(int coin) = 0;
    virtual HeartScreens& Hearts() = 0;
};
