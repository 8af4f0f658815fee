#pragma once

#include <optional>

namespace rr {

// Paces the window's frames to the target rate where vsync does not hold
// them (an offscreen or virtual display, vsync off, a refresh above the
// target).
//
// Design note. Each frame has a deadline one target frame after the last
// one's, and the rest after a frame runs to it: a sleep that overshoots is
// taken out of the next rest instead of being added to every frame (sleeping
// "the rest of this frame" ran a 60 fps target at 59.6 on a machine that
// kept up). A rest never exceeds what the frame left of a target frame, so
// a present that waited for vsync is not followed by a sleep of its own. A
// frame late by more than a whole target frame (a hitch, a level being
// built) drops the debt: the frames after it are not hurried to catch up.
class FramePacer {
public:
    // Seconds to rest after a frame that began at `start` and ended at `end`
    // (seconds on one steady clock), for frames `target` seconds apart.
    double Rest(double start, double end, double target);

private:
    std::optional<double> mDeadline;
};

} // namespace rr
