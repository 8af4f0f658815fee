#include "engine/render/RenderQualityGovernor.h"

#include <algorithm>

namespace rr {
namespace {

constexpr float kScaleStep = 0.1f;
constexpr float kReadableSide = 270.0f;
constexpr float kLowestFloor = 0.25f;
constexpr double kSlow = 1.1;   // a median over this share of the budget drops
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
    const auto middle = mWindow.begin() + static_cast<std::ptrdiff_t>(frames / 2);
    std::nth_element(mWindow.begin(), middle, mWindow.end());
    const double median = *middle;
    mWindow.clear();
    mWindowSeconds = 0.0;
    Judge(median, budgetSeconds);
    return Quality();
}

void RenderQualityGovernor::Judge(double median, double budgetSeconds) {
    const std::size_t last = mSteps.size() - 1;
    if (median > budgetSeconds * kSlow) {
        mCalm = 0;
        if (mStep == last) {
            return;
        }
        std::size_t target = mStep + 1;
        while (target < last && median * CostRatio(mStep, target) > budgetSeconds * kFit) {
            ++target;
        }
        mCalmNeeded[mStep] = std::min(mCalmNeeded[mStep] * 2, std::max(1, mRules.maxCalmWindows));
        MoveTo(target);
        return;
    }
    if (mStep > 0 && median * CostRatio(mStep, mStep - 1) <= budgetSeconds * kRoomy) {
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
