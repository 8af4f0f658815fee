#pragma once

#include <functional>
#include <utility>

namespace rr {

// What a tween does to its target: the TweenManager owns the timing, the
// driver reads the start value and applies values. Modules with their own
// kinds of tween (a colour, a camera setting) derive from it and pass one to
// TweenManager::Add. Both calls happen only while the tween's target is
// alive, so a driver may keep plain pointers into the target's objects.
class TweenDriver {
public:
    TweenDriver() = default;
    TweenDriver(const TweenDriver&) = delete;
    TweenDriver& operator=(const TweenDriver&) = delete;
    virtual ~TweenDriver() = default;

    // Once, at the tween's first played update (after its delay): read the
    // start value. With relative, the tween's value is an amount to add to it.
    virtual void Capture(bool relative) = 0;
    // Applies the value at eased progress: 0 is the start, 1 the end; back
    // eases pass outside [0, 1]. Called after Capture, once per update.
    virtual void Apply(float eased) = 0;
};

// Drives any value with +, and * by a float (float, glm vectors) through a
// getter and a setter.
template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(end) {}

    void Capture(bool relative) override {
        mStart = mGetter();
        if (relative) {
            mEnd = mStart + mEnd;
        }
    }
    // Weighted on both sides so that eased 0 and 1 give start and end exactly.
    void Apply(float eased) override { mSetter(mStart * (1.0f - eased) + mEnd * eased); }

private:
    std::function<T()> mGetter;
    std::function<void(T)> mSetter;
    T mStart{};
    T mEnd;
};

} // namespace rr
