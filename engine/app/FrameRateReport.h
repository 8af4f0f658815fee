#pragma once

#include "engine/render/RenderQuality.h"

#include <map>
#include <string>
#include <vector>

namespace rr {

// The frames of a window run, summed up for --fps-report: how many, how
// fast, how even, and at what render scale they were drawn.
class FrameRateReport {
public:
    // One frame: the time from its start to the next frame's start, and the
    // quality it was drawn at.
    void Add(double seconds, const RenderQuality& quality);

    int Frames() const { return static_cast<int>(mSeconds.size()); }
    // Frames per second over the frames added; 0 before any.
    double FramesPerSecond() const;
    // The frame time at or under which `share` (0..1) of the frames lie.
    double Percentile(double share) const;
    // One line: frames, seconds, fps, the 50th/90th/99th percentiles in ms,
    // the last frame's scale and shadows, and the share of frames per scale.
    std::string Line() const;

private:
    std::vector<double> mSeconds;
    double mTotal = 0.0;
    RenderQuality mLast;
    std::map<float, int> mFramesAtScale;
};

} // namespace rr
