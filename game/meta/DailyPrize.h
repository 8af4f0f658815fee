#pragma once

#include "game/meta/DailyLoginType.h"

// One prize of a login day: its kind and how many.
struct DailyPrize {
    DailyLoginType Type = DailyLoginType::COIN;
    int Quantity = 0;
};
