#pragma once

#include "engine/scene/Object.h"

#include <cstdint>

namespace rr {

// Weak handle to a GameObject or Component. Reads as empty once the object is
// destroyed (at the end of the frame that destroyed it). Hold one wherever a
// pointer would outlive the object: routines, tweens, other objects' fields.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) { // NOLINT(google-explicit-constructor): a Ref is taken from a pointer implicitly
        if (object != nullptr) {
            mIndex = object->HandleIndex();
            mGeneration = object->HandleGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {} // NOLINT(google-explicit-constructor)

    T* Get() const { return static_cast<T*>(Object::Resolve(mIndex, mGeneration)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const {
        return mIndex == other.mIndex && mGeneration == other.mGeneration;
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { mIndex = 0; }

private:
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

} // namespace rr
