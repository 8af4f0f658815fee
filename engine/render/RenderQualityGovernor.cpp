#include "engine/render/RenderQualityGovernor.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr float kScaleStep = 0.1f;
constexpr float kReadableSide = 270.0f;
constexpr float kLowestFloor = 0.25f;
// Three frames in four must fit for the rate to hold; the slowest quarter
// (a level built, a compile) is left out.
constexpr double kJudgedShare = 0.75;
// A judged frame over this share of the budget drops. A little over 1: a
// frame held by vsync on a 59.94 Hz display reads just over a 60 fps
// budget and must not count as slow.
constexpr double kSlow = 1.05;
constexpr double kFit = 0.85;   // a drop aims under this share
constexpr double kRoomy = 0.75; // a rise must be estimated under this share

// Cheap shadows are left out: on the software rasteriser they saved next to
// nothing measurable on the biggest lot, so they must not promise room.
double FillCost(const RenderQuality& quality) {
    return static_cast<double>(quality.scale) * quality.scale;
}

} // namespace

RenderQualityGovernor::RenderQualityGovernor(const Rules& rules) : mRules(rules) {
    mSteps.push_back({1.0f, false});
    // Whole tenths, so the ladder's scales are the same numbers on every machine.
    for (int tenths = 9; static_cast<float>(tenths) * kScaleStep >= rules.floorScale - 1e-4f; --tenths) {
        mSteps.push_back({static_cast<float>(tenths) * kScaleStep, true});
    }
    mCalmNeeded.assign(mSteps.size(), std::max(1, rules.calmWindows));
    mWindow.reserve(static_cast<std::size_t>(std::max(1, rules.windowFrames)));
}

float RenderQualityGovernor::FloorFor(int pixels) {
    return std::clamp(kReadableSide / static_cast<float>(std::max(pixels, 1)), kLowestFloor, 1.0f);
}

const RenderQuality& RenderQualityGovernor::Quality() const {
    return mSteps[mStep];
}

const RenderQuality& RenderQualityGovernor::OnFrame(double seconds, double budgetSeconds) {
    if (mSettle > 0) {
        --mSettle;
        return Quality();
    }
    mWindow.push_back(seconds);
    mWindowSeconds += seconds;
    const std::size_t frames = mWindow.size();
    const bool full = frames >= static_cast<std::size_t>(std::max(1, mRules.windowFrames));
    const bool longEnough = mRules.windowSeconds > 0.0 && mWindowSeconds >= mRules.windowSeconds &&
                            frames >= static_cast<std::size_t>(std::max(1, mRules.minWindowFrames));
    if (!full && !longEnough) {
        return Quality();
    }
    // Nearest rank: the frame at or under which kJudgedShare of them lie.
    const auto rank = static_cast<std::size_t>(std::ceil(kJudgedShare * static_cast<double>(frames)));
    const auto judged = mWindow.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
    std::nth_element(mWindow.begin(), judged, mWindow.end());
    const double judgedSeconds = *judged;
    mWindow.clear();
    mWindowSeconds = 0.0;
    Judge(judgedSeconds, budgetSeconds);
    return Quality();
}

void RenderQualityGovernor::Judge(double judged, double budgetSeconds) {
    const std::size_t last = mSteps.size() - 1;
    if (judged > budgetSeconds * kSlow) {
        mCalm = 0;
        if (mStep == last) {
            return;
        }
        std::size_t target = mStep + 1;
        while (target < last && judged * CostRatio(mStep, target) > budgetSeconds * kFit) {
            ++target;
        }
        mCalmNeeded[mStep] = std::min(mCalmNeeded[mStep] * 2, std::max(1, mRules.maxCalmWindows));
        MoveTo(target);
        return;
    }
    if (mStep > 0 && judged * CostRatio(mStep, mStep - 1) <= budgetSeconds * kRoomy) {
        if (++mCalm >= mCalmNeeded[mStep - 1]) {
            MoveTo(mStep - 1);
        }
        return;
    }
    mCalm = 0;
}

void RenderQualityGovernor::MoveTo(std::size_t step) {
    mStep = step;
    mCalm = 0;
    mSettle = mRules.settleFrames;
}

double RenderQualityGovernor::CostRatio(std::size_t from, std::size_t to) const {
    return FillCost(mSteps[to]) / FillCost(mSteps[from]);
}

} // namespace rr
