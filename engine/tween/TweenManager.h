#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rr {

// Owns and advances every tween of one game loop.
//
// Design note. A tween is a record in a slot table addressed by TweenHandle
// (slot + generation), plus a driver that reads and writes the target's value.
// Records are walked in creation order, so of two tweens on one value the
// newer one writes last. Timing, per update of a playing tween:
//   - target dead → killed silently (no callbacks, the driver is not touched);
//   - delay still running → nothing else;
//   - first played update → the driver reads the start value, then the tween
//     advances by that frame's delta like any other update;
//   - value at the new position applied, OnUpdate, then on the last pass's
//     end: complete, OnComplete.
// Position p in a pass of duration d: pass k = floor(p / d), u = p/d − k,
// mirrored to 1 − u on odd passes of a Yoyo loop. Times add up in double and
// compare with a microsecond's tolerance, so n passes of d end on the frame
// where n·d is reached, not a frame late through rounding.
// Callbacks may add and kill tweens: the walk covers only the records that
// existed when it began (new tweens are first updated next frame), ending a
// tween only marks it, and ended records are compacted after the walk, when
// their driver and callbacks are released. A freed slot keeps its record (and
// so IsComplete) until a later tween reuses it, oldest freed first.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    // Drops every tween without callbacks; uninstalls itself if current.
    ~TweenManager();

    // The manager the makers of Tweens.h add to; set by the frame loop (or a
    // test) for the lifetime of its manager.
    static TweenManager* Current() { return sCurrent; }
    static void SetCurrent(TweenManager* manager) { sCurrent = manager; }

    // Adds a tween of target lasting duration seconds per pass (negative reads
    // as 0: the tween ends at its first update), moved by driver. It is first
    // updated by the next Update. Callable any time, callbacks included.
    TweenHandle Add(TweenTarget target, float duration, std::unique_ptr<TweenDriver> driver);

    // Advances every tween; tweens that ignore the time scale use
    // unscaledDeltaTime. The frame loop calls it once per frame, after Update
    // and the routines. Not reentrant: never call it from a tween callback.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Ends every active tween whose target has target's key, without their
    // completion callbacks; with complete, each first jumps to its end and
    // completes (those that loop forever are only stopped). Returns how many
    // ended.
    int Kill(TweenTarget target, bool complete = false);
    // Ends every active tween without callbacks.
    void KillAll();
    // Tweens playing or waiting on their delay.
    int ActiveCount() const { return mActiveCount; }

private:
    friend class TweenHandle;

    enum class State : std::uint8_t { Active, Complete, Killed };

    struct Tween {
        Tween(TweenTarget target, std::unique_ptr<TweenDriver> driver, double duration, std::uint32_t slot)
            : target(target), driver(std::move(driver)), duration(duration), slot(slot) {}

        TweenTarget target;
        std::unique_ptr<TweenDriver> driver;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        double duration = 0.0;
        double delay = 0.0;
        double delayElapsed = 0.0;
        double elapsed = 0.0;
        int loops = 1; // -1: forever
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool relative = false;
        bool ignoreTimeScale = false;
        bool delayDone = false;
        bool started = false;
        State state = State::Active;
        std::uint32_t slot = 0;
    };

    // The record the handle names (ended ones too), or nullptr.
    Tween* Find(const TweenHandle& handle) const;
    Tween* FindActive(const TweenHandle& handle) const;
    void Step(Tween& tween, double delta);
    // Jumps to the end and completes; false (nothing done) for a tween that
    // loops forever.
    bool Complete(Tween& tween);
    void End(Tween& tween, State state);
    void Compact();

    inline static TweenManager* sCurrent = nullptr;

    std::vector<std::unique_ptr<Tween>> mSlots{1}; // slot 0 stays empty: an empty handle names none
    std::vector<std::uint32_t> mGenerations{0};
    std::deque<std::uint32_t> mFreeSlots;
    std::vector<Tween*> mOrder; // active records and ended ones not yet compacted, oldest first
    int mActiveCount = 0;
    bool mUpdating = false;
};

} // namespace rr
