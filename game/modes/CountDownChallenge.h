#pragma once

// The heart display of the challenge screen; it reaches the pool through the
// saved game state.

#include "engine/scene/SceneSingleton.h"
#include "game/modes/HeartCountDown.h"

class CountDownChallenge : public rr::SceneSingleton<CountDownChallenge, HeartCountDown> {
public:
    inline static CountDownChallenge* instance = nullptr;

protected:
    int ReadHeart() const override;
    void WriteHeart(int heart) override;
};
