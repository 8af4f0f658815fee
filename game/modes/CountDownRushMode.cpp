/*
 * Reads and writes the heart pool directly through kSavedHeart.
 */
#include "game/modes/CountDownRushMode.h"

int CountDownRushMode::ReadHeart() const {
    return kSavedHeart.Read();
}

void CountDownRushMode::WriteHeart(int heart) {
    kSavedHeart.Write(heart);
}
