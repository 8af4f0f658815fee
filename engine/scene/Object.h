#pragma once

#include <cstdint>

namespace rr {

// Identity of a scene object or component for weak handles. Every Object owns
// one slot in a process-wide table; the slot's generation moves on when the
// object dies, so a handle taken earlier reads as empty instead of dangling.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; } // identity is never copied
    virtual ~Object();

    std::uint32_t HandleIndex() const { return mHandleIndex; }
    std::uint32_t HandleGeneration() const { return mHandleGeneration; }

    // Resolves a handle; nullptr once the object is gone. Main thread only.
    static Object* Resolve(std::uint32_t index, std::uint32_t generation);

private:
    std::uint32_t mHandleIndex = 0;
    std::uint32_t mHandleGeneration = 0;
};

} // namespace rr
