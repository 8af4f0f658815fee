/*
 * Plays tweens from creation to release. Add puts a record in a slot and in the play order, Update
 * passes each active record to Step, and Step or Complete applies values through the driver and
 * marks the record ended through End. Ending leaves the record in place, so references held
 * further up the call stack survive callbacks; Compact, run at the close of Update, takes it out
 * of the order and frees its slot for Add.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace rr {
namespace {

// 60 frames of 1/60 s must end a one-second tween on frame 60 whichever way
// the float deltas round.
constexpr double kTimeTolerance = 1e-6;

// Needs loops >= 0: with -1 the result would be negative and any position would count as past the
// end, so both callers rule out endless tweens first.
double TotalDuration(double duration, int loops) {
    return duration * static_cast<double>(loops);
}

// Eased progress at play position (seconds, delay excluded).
float EasedAt(double position, double duration, int loops, LoopType loopType, Ease ease) {
    double pass = 0.0;
    double u = 1.0;
    if (duration > 0.0) {
        // The tolerance can round a position just short of a boundary up into the next pass, which
        // makes u slightly negative; the clamp below turns that into 0.
        pass = std::floor((position + kTimeTolerance) / duration);
        if (loops >= 0 && pass >= static_cast<double>(loops)) {
            // The final position belongs to the last pass, not to one beyond it. With duration 1,
            // 2 loops and position 2, floor gives pass 2, which becomes pass 1 with u = 1; under
            // Yoyo that pass is mirrored to u = 0, so the tween ends on its start value.
            pass = static_cast<double>(loops - 1);
        }
        u = std::clamp((position - pass * duration) / duration, 0.0, 1.0);
    } else if (loops > 0) {
        // A zero-length pass has no progress to divide, so u stays 1 and only the parity of the
        // last pass matters: two Yoyo passes end at the start value, three at the end value.
        pass = static_cast<double>(loops - 1);
    }
    if (loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0) {
        u = 1.0 - u;
    }
    return Evaluate(ease, static_cast<float>(u));
}

// Runs callback, which may replace or drop itself through the handle: the
// stored function is moved out for the call so it is never destroyed while
// running, and put back unless it was replaced.
void RunKeeping(std::function<void()>& slot) {
    std::function<void()> callback = std::move(slot);
    slot = nullptr;
    callback();
    if (!slot) {
        slot = std::move(callback);
    }
}

} // namespace

TweenManager::~TweenManager() {
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
    // Released while the tables are still whole: a captured object's
    // destructor may still ask a handle about this manager.
    mOrder.clear();
    // With mSlots already empty, Find's bounds check rejects every handle that a destructor asks
    // about while the records are being destroyed.
    std::vector<std::unique_ptr<Tween>> slots = std::exchange(mSlots, {});
    slots.clear();
}

TweenHandle TweenManager::Add(TweenTarget target, float duration, std::unique_ptr<TweenDriver> driver) {
    assert(driver != nullptr && "TweenManager::Add needs a driver: pass std::make_unique<SomeDriver>(...)");
    std::uint32_t slot = 0;
    if (mFreeSlots.empty()) {
        slot = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
        // Grows in step with mSlots, because both tables are indexed by the same slot number.
        mGenerations.push_back(0);
    } else {
        slot = mFreeSlots.front();
        mFreeSlots.pop_front();
    }
    auto tween = std::make_unique<Tween>(target, std::move(driver), std::max(0.0f, duration), slot);
    mOrder.push_back(tween.get());
    // On a reused slot this destroys the old ended record. Compact has already dropped its pointer
    // from mOrder, so nothing in the walk still refers to it.
    mSlots[slot] = std::move(tween);
    ++mActiveCount;
    // Raising the generation cuts off handles to the slot's previous tween: after slot 1 goes from
    // generation 1 to 2, a handle holding (1, 1) finds nothing.
    return TweenHandle(this, slot, ++mGenerations[slot]);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    assert(!mUpdating && "TweenManager::Update called from a tween callback; it runs once per frame");
    mUpdating = true;
    // Tweens added by callbacks land beyond count: first updated next frame.
    const std::size_t count = mOrder.size();
    // Walks by index because an Add from a callback may reallocate mOrder; the Tween reference
    // stays good since records live on the heap.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *mOrder[i];
        if (tween.state == State::Active) {
            Step(tween, tween.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
        }
    }
    mUpdating = false;
    Compact();
}

void TweenManager::Step(Tween& tween, double delta) {
    if (!tween.target.IsAlive()) {
        End(tween, State::Killed);
        return;
    }
    delta = std::max(0.0, delta);
    if (!tween.delayDone) {
        tween.delayElapsed += delta;
        if (tween.delayElapsed + kTimeTolerance < tween.delay) {
            return;
        }
        // The part of this frame past the delay already plays.
        delta = std::max(0.0, tween.delayElapsed - tween.delay);
        tween.delayDone = true;
    }
    if (!tween.started) {
        tween.started = true;
        tween.driver->Capture(tween.relative);
    }
    tween.elapsed += delta;
    bool finished = false;
    if (tween.loops >= 0) {
        const double total = TotalDuration(tween.duration, tween.loops);
        if (tween.elapsed + kTimeTolerance >= total) {
            // Cuts off the overshoot, so Elapsed reports the exact total and the last value is
            // taken at the very end.
            tween.elapsed = total;
            finished = true;
        }
    }
    tween.driver->Apply(EasedAt(tween.elapsed, tween.duration, tween.loops, tween.loopType, tween.ease));
    if (tween.state == State::Active && tween.onUpdate) {
        RunKeeping(tween.onUpdate);
    }
    // A setter or OnUpdate may have killed or completed it.
    if (!finished || tween.state != State::Active) {
        return;
    }
    // Ended before the callback runs, so inside it the handle reads complete, and killing or
    // completing the tween again does nothing.
    End(tween, State::Complete);
    std::function<void()> onComplete = std::exchange(tween.onComplete, nullptr);
    if (onComplete) {
        onComplete();
    }
}

bool TweenManager::Complete(Tween& tween) {
    if (tween.state != State::Active || tween.loops < 0) {
        return false;
    }
    if (!tween.target.IsAlive()) {
        End(tween, State::Killed);
        return false;
    }
    // A tween completed before its first update still needs its start value, both for a relative
    // end and for a Yoyo loop that finishes back at the start. Any remaining delay is skipped.
    if (!tween.started) {
        tween.started = true;
        tween.delayDone = true;
        tween.driver->Capture(tween.relative);
    }
    tween.elapsed = TotalDuration(tween.duration, tween.loops);
    tween.driver->Apply(EasedAt(tween.elapsed, tween.duration, tween.loops, tween.loopType, tween.ease));
    // The setter may have ended the tween through its handle; a second End would count it twice.
    if (tween.state != State::Active) {
        return true;
    }
    End(tween, State::Complete);
    std::function<void()> onComplete = std::exchange(tween.onComplete, nullptr);
    if (onComplete) {
        onComplete();
    }
    return true;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
    int ended = 0;
    // Completion callbacks may add tweens to this target; those stay.
    const std::size_t count = mOrder.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *mOrder[i];
        if (tween.state != State::Active || tween.target.Key() != target.Key()) {
            continue;
        }
        // Counted before completing, since Complete may already have ended the tween by the time
        // the state is checked below.
        ++ended;
        if (complete) {
            Complete(tween);
        }
        if (tween.state == State::Active) {
            End(tween, State::Killed);
        }
    }
    return ended;
}

void TweenManager::KillAll() {
    // Iterating directly is fine here because End runs no outside code that could change mOrder.
    for (Tween* tween : mOrder) {
        if (tween->state == State::Active) {
            End(*tween, State::Killed);
        }
    }
}

// Callers must make sure the tween is still active, because each call lowers the count that Add
// raised once.
void TweenManager::End(Tween& tween, State state) {
    tween.state = state;
    --mActiveCount;
}

void TweenManager::Compact() {
    struct Released {
        std::unique_ptr<TweenDriver> driver;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
    };
    std::vector<Released> released;
    std::size_t kept = 0;
    for (Tween* tween : mOrder) {
        if (tween->state == State::Active) {
            // Shifts survivors forward without reordering them: active A, ended B, active C
            // becomes A, C with kept = 2.
            mOrder[kept++] = tween;
            continue;
        }
        released.push_back(
            {std::move(tween->driver), std::move(tween->onComplete), std::move(tween->onUpdate)});
        tween->onComplete = nullptr;
        tween->onUpdate = nullptr;
        mFreeSlots.push_back(tween->slot);
    }
    // Must come before the release below, or tweens added by a destructor would be cut off the end
    // of the list.
    mOrder.resize(kept);
    // Destroyed last: a captured object's destructor may add or kill tweens.
    released.clear();
}

TweenManager::Tween* TweenManager::Find(const TweenHandle& handle) const {
    // Slot 0 is refused first, which covers default-made handles; the generation check then
    // refuses handles whose slot has passed to a later tween.
    if (handle.mManager != this || handle.mSlot == 0 || handle.mSlot >= mSlots.size() ||
        mGenerations[handle.mSlot] != handle.mGeneration) {
        return nullptr;
    }
    return mSlots[handle.mSlot].get();
}

TweenManager::Tween* TweenManager::FindActive(const TweenHandle& handle) const {
    Tween* tween = Find(handle);
    return tween != nullptr && tween->state == State::Active ? tween : nullptr;
}

} // namespace rr
