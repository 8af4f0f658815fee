#include "game/modes/CountDownChallenge.h"

#include "game/core/DataGame.h"

int CountDownChallenge::ReadHeart() const {
    kSavedHeart.Read();
    return DataGame::instance->GetCurrentHeart();
}

void CountDownChallenge::WriteHeart(int heart) {
    DataGame::instance->SetCurrentHeart(heart);
}
