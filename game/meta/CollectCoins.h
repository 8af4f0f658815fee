#pragma once

#include "game/meta/Task1.h"

// The task panel's coin task: a requirement of 100 to 200 coins, paying one
// coin for each. It counts the coins of a payment, not the payment.
class CollectCoins : public rr::ComponentOf<CollectCoins, Task1> {
public:
    int coin = 0;

    Rule GetRule() const override { return {TaskType::COINS, 100, 200, 1}; }
    void setCoin(int value) { coin = value; }
    // progress + coin, up to the requirement, saved.
    void AddProg() override;
};
