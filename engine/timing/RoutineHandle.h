#pragma once

#include <cstdint>

namespace rr {

// Names one started routine for StopCoroutine; stays safe to use (and does
// nothing) after the routine has ended. An empty handle names none.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace rr
