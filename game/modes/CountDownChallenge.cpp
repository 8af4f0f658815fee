#include "game/modes/CountDownChallenge.h"

#include "game/core/DataGame.h"

int CountDownChallenge::ReadHeart() const {
    // The saved state reads the count as it is; a damaged one is mended first.
    kSavedHeart.Read();
    return DataGame::instance->GetCurrentHeart();
}

void CountDownChallenge::WriteHeart(int heart) {
    DataGame::instance->SetCurrentHeart(heart);
}
