#pragma once

#include "engine/input/PointerRouter.h"

#include <glm/glm.hpp>

namespace rr {

// The pointer as game code reads it: the state of PointerRouter::Current() as
// of its last Dispatch (the input phase of this frame). Read-only; with no
// router running it reads as released at (0, 0). Main thread only.
class Pointer {
public:
    // Screen pixels, bottom-left origin: where the last event put it.
    static glm::vec2 Position() {
        const PointerRouter* router = PointerRouter::Current();
        return router != nullptr ? router->Position() : glm::vec2(0.0f);
    }
    static bool IsHeld() {
        const PointerRouter* router = PointerRouter::Current();
        return router != nullptr && router->IsHeld();
    }
    static bool WentDownThisFrame() {
        const PointerRouter* router = PointerRouter::Current();
        return router != nullptr && router->WentDownThisFrame();
    }
    static bool WentUpThisFrame() {
        const PointerRouter* router = PointerRouter::Current();
        return router != nullptr && router->WentUpThisFrame();
    }
};

} // namespace rr
