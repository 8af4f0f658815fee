/*
 * Passes the race's screen requests on to the one CanvasManager, whose instance is dereferenced
 * without a check, so the controller has to exist before a call arrives.
 */
#include "game/ui/RaceFlow.h"

#include "game/ui/CanvasManager.h"
#include "game/ui/MoreLives.h"
#include "game/ui/ShowHide.h"

namespace {

CanvasManager& Canvas() {
    return *CanvasManager::instance;
}

} // namespace

void RaceFlow::OpenRaceIntro(bool isOpen) {
    Canvas().OpenRaceIntro(isOpen);
}

void RaceFlow::ShowRaceBoard() {
    ShowHide::Set(Canvas().dialogRaceInfor, true);
    ShowHide::Set(Canvas().hidePanel, false);
}

bool RaceFlow::IsRaceBoardShown() const {
    return ShowHide::IsShown(Canvas().dialogRaceInfor);
}

void RaceFlow::CloseRaceBoard() {
    Canvas().OpenRaceInfor(false);
}

void RaceFlow::OpenRacePrize(bool isOpen) {
    Canvas().OpenRacePrize(isOpen);
}

void RaceFlow::AddCoin(int coin) {
    Canvas().AddCoin(coin);
}

// The dialog and its MoreLives component must both be present, since the reference is formed
// without testing either.
HeartScreens& RaceFlow::Hearts() {
    return *Canvas().dialogMoreLives->GetComponent<MoreLives>();
}
