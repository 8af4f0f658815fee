/*
 * Forwards challenge-mode requests to CanvasManager, and the heart requests to the MoreLives
 * component found on dialogMoreLives. It keeps no state and checks no pointer, so
 * CanvasManager::instance must be set, and the dialog must carry MoreLives, before these calls are
 * made.
 */
#include "game/ui/ChallengeFlow.h"

#include "game/ui/CanvasManager.h"
#include "game/ui/MoreLives.h"
#include "game/ui/ShowHide.h"

namespace {

CanvasManager& Canvas() {
    return *CanvasManager::instance;
}

MoreLives& Offer() {
    return *Canvas().dialogMoreLives->GetComponent<MoreLives>();
}

} // namespace

void ChallengeFlow::OpenChallenge(bool isOpen) {
    Canvas().OpenChallenge(isOpen);
}

void ChallengeFlow::OpenWinChallenge(bool isOpen) {
    Canvas().OpenWinChallenge(isOpen);
}

void ChallengeFlow::OpenLoseChallenge(bool isOpen) {
    Canvas().OpenLoseChallenge(isOpen);
}

bool ChallengeFlow::IsWinChallengeOpen() const {
    return ShowHide::IsShown(Canvas().dialogChallengeWin);
}

void ChallengeFlow::SetTxtCoin(int coin) {
    Canvas().SetTxtCoin(coin);
}

HeartScreens& ChallengeFlow::Hearts() {
    return Offer();
}

// Hides the same hidePanel that MoreLives::BlockInput shows.
void ChallengeFlow::UnblockInput() {
    ShowHide::Set(Canvas().hidePanel, false);
}

void ChallengeFlow::AddHeart() {
    Offer().AddHeart();
}
