#pragma once

// The heart display of the race screen; it reaches the pool directly in the
// preferences store, under the same key as the challenge display.

#include "engine/scene/SceneSingleton.h"
#include "game/modes/HeartCountDown.h"

class CountDownRushMode : public rr::SceneSingleton<CountDownRushMode, HeartCountDown> {
public:
    inline static CountDownRushMode* instance = nullptr;

protected:
    int ReadHeart() const override;
    void WriteHeart(int heart) override;
};
