#pragma once

#include "engine/render/RenderQuality.h"

#include <cstddef>
#include <vector>

namespace rr {

// Chooses the live window's RenderQuality from measured frame times, so that a
// small machine keeps its frame rate by drawing fewer scene pixels.
//
// Design note. Quality walks a ladder of steps: the full picture, then scene
// scales 0.9, 0.8, ... down to the floor, each with cheap shadows (a soft
// edge a few texels wide does not survive the smaller picture anyway). Frame
// times are judged a window of frames at a time, by the frame three in four
// lie under: the rate holds only if most frames fit, and the slowest quarter
// (a level being built, another process) decides nothing. A judged frame
// over the budget by more than 5 % drops as many steps as the estimated fill
// cost (the scale squared) says are needed to come within 85 % of it; the
// estimate leaves out the costs no scale changes, so a step that still does
// not fit drops again at the next window. A step up is taken only when the
// step above is estimated to fit within 75 % of the budget for several
// windows in a row, and every drop from a step doubles the windows needed
// before it is tried again: a machine on the edge settles instead of pumping
// the picture sharp and soft. The frames right after a change are not
// counted (buffers are remade then).
class RenderQualityGovernor {
public:
    struct Rules {
        int windowFrames = 20; // frames judged together
        // A window also ends once its frames add up to this many seconds, so
        // that a machine far too slow for the picture is not kept waiting
        // for twenty of its frames; never with fewer than minWindowFrames.
        // 0: by the count alone.
        double windowSeconds = 0.0;
        int minWindowFrames = 5;
        int calmWindows = 3;     // good windows in a row before a step up, at first
        int maxCalmWindows = 48; // the most that repeated drops make it
        int settleFrames = 2;    // frames ignored after a change
        float floorScale = 0.5f; // see FloorFor
    };

    // The lowest scale for a window whose shorter side has `pixels`: the
    // scene keeps at least 270 pixels across, what half of the 540-wide
    // window gives, where the 15x25 lot's cars are still about ten pixels
    // wide (fewer, and they blur into each other), and never less than a
    // quarter, past which a stretch shows its blocks. At most 1.
    static float FloorFor(int pixels);

    RenderQualityGovernor() : RenderQualityGovernor(Rules{}) {}
    explicit RenderQualityGovernor(const Rules& rules);

    // Counts one frame that took `seconds` against a budget of `budgetSeconds`
    // (one frame at the target rate); returns the quality for the next frame.
    const RenderQuality& OnFrame(double seconds, double budgetSeconds);
    const RenderQuality& Quality() const;

private:
    void Judge(double judged, double budgetSeconds);
    void MoveTo(std::size_t step);
    // Estimated frame cost of step `to` against step `from`.
    double CostRatio(std::size_t from, std::size_t to) const;

    Rules mRules;
    std::vector<RenderQuality> mSteps;
    std::vector<int> mCalmNeeded; // per step: good windows before rising to it
    std::size_t mStep = 0;
    int mCalm = 0;
    int mSettle = 0;
    std::vector<double> mWindow;
    double mWindowSeconds = 0.0;
};

} // namespace rr
