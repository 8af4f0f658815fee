/*
 * Resolves a handle to its manager's record on each call and changes or reads that record
 * directly, so the handle itself never changes and copies of it act on the same tween. Set-up
 * calls and the ending calls go through FindActive and skip a tween that has ended; IsComplete and
 * Elapsed use Find, which still reaches ended records.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace rr {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        tween->ease = ease;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    assert(loops >= -1 && "SetLoops: pass a count of passes, or -1 to loop forever");
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        // Where asserts are compiled out, a count below -1 is clamped to -1 and so loops forever.
        tween->loops = loops == 0 ? 1 : std::max(-1, loops);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        assert(!tween->started && "SetRelative after the tween's first update has no effect; chain it "
                                  "onto the call that creates the tween");
        tween->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        assert(!tween->started && "SetDelay after the tween's first update has no effect; chain it "
                                  "onto the call that creates the tween");
        // Time already waited stays in delayElapsed, so a delay changed mid-wait is measured from
        // the start of the wait: 0.4 s waited against a new delay of 0.5 leaves 0.1 s.
        tween->delay = std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        tween->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        // A completion callback that sets a new one on its own handle has no effect, since the
        // tween is no longer active when it runs.
        tween->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        tween->onUpdate = std::move(callback);
    }
    return *this;
}

bool TweenHandle::IsActive() const {
    return mManager != nullptr && mManager->FindActive(*this) != nullptr;
}

bool TweenHandle::IsComplete() const {
    // Find rather than FindActive, which would hide the very state being asked about.
    const auto* tween = mManager != nullptr ? mManager->Find(*this) : nullptr;
    return tween != nullptr && tween->state == TweenManager::State::Complete;
}

float TweenHandle::Elapsed() const {
    const auto* tween = mManager != nullptr ? mManager->Find(*this) : nullptr;
    return tween != nullptr ? static_cast<float>(tween->elapsed) : 0.0f;
}

void TweenHandle::Kill(bool complete) const {
    auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr;
    if (tween == nullptr) {
        return;
    }
    if (complete) {
        mManager->Complete(*tween);
    }
    // Complete leaves an endless tween active, to be stopped here, but ends the others itself;
    // ending one twice would lower the manager's active count twice.
    if (tween->state == TweenManager::State::Active) {
        mManager->End(*tween, TweenManager::State::Killed);
    }
}

void TweenHandle::Complete() const {
    if (auto* tween = mManager != nullptr ? mManager->FindActive(*this) : nullptr) {
        mManager->Complete(*tween);
    }
}

} // namespace rr
