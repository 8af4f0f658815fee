#pragma once

// The door from the level flow, the traffic and the prize chest down into the
// challenge controller, which lives in the modes room above them: the clock
// that dialogs pause and resume, and the move a drag spends. The challenge
// controller fills `current` on creation; without one (a bare scene, a tool)
// nothing is timed nor counted.
class ChallengeClock {
public:
    inline static ChallengeClock* current = nullptr;

    virtual ~ChallengeClock() = default;

    // true starts the clock's tick sequence anew (play resumed), false stops it.
    virtual void CountDown(bool isCount) = 0;
    // A drag set a car moving in a challenge: one move spent.
    virtual void SetMove() = 0;
};
