#pragma once

// The race's way to the screens: its introduction, board and prize dialog,
// the coin payment and the heart spend's screens, all through the screen
// controller. Lives on the canvas object beside CanvasManager.

#include "game/modes/RaceScreens.h"

class RaceFlow : public rr::ComponentOf<RaceFlow, RaceScreens> {
public:
    void OpenRaceIntro(bool isOpen) override;
    void ShowRaceBoard() override;
    bool IsRaceBoardShown() const override;
    void CloseRaceBoard() override;
    void OpenRacePrize(bool isOpen) override;
    void AddCoin(int coin) override;
    HeartScreens& Hearts() override;
};
