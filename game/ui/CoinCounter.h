#pragma once

// Pays coins and tickets into the HUD: the new balance is saved at once, the
// counter label rolls up to it in ten steps over one second, and a burst of
// images flies from the paying control into the counter's icon while
// hidePanel blocks input for 1.5 s. Every coin payment also counts toward
// the task board's coin task. Lives on the canvas object beside
// CanvasManager, whose labels, bursts and overlay it uses.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

class CanvasManager;

namespace rr {
class Text;
}

class CoinCounter : public rr::ComponentOf<CoinCounter, rr::Behaviour> {
public:
    // The burst over the screen's middle, used by level and prize coins.
    static constexpr int kGeneralOrigin = 3;
    // The roll-up: ten steps of this many seconds.
    static constexpr float kStep = 0.1f;
    static constexpr float kBurstSeconds = 1.5f;

    // Saves the balance plus coin, rolls the label up and flies burst id in.
    void AddCoin(int id, int coin);
    // The same for tickets, with the ticket burst.
    void AddTicket(int ticket);

private:
    // pre is the saved balance before the payment.
    static rr::Routine RollUp(rr::Ref<rr::Text> label, int pre, int amount);
    rr::Routine Burst(rr::Ref<rr::GameObject> burst);
};
