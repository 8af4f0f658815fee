/*
 * Learns the period of a pedestrian's walk from timed positions and uses it to tell where the walk
 * will be. Add stores samples and starts Learn once they span enough time; Predict then maps a
 * future frame back by whole periods onto one that was seen. A sample far from its prediction
 * discards the period and the history, and learning starts over.
 */
#include "tools/bot/PedestrianTrack.h"

#include <algorithm>

void PedestrianTrack::Add(long long frame, Vec2 position, double scale) {
    // Frames must rise strictly: the binary search and the division in Observed depend on it.
    if (!mSamples.empty() && frame <= mSamples.back().frame) {
        return;
    }
    if (mPeriod > 0) {
        const std::optional<Vec2> expected = Predict(frame);
        if (!expected || Distance(*expected, position) > 0.2 * scale) {
            mPeriod = 0;
            mSamples.clear();
        }
    } else if (!mSamples.empty() && frame - mSamples.back().frame > kMaxGap) {
        mSamples.clear();
    }
    mSamples.push_back({frame, position});
    // The history must hold the compared window and the same window one shortest period earlier.
    // Failed searches are repeated at least 10 frames apart.
    if (mPeriod == 0 && mSamples.back().frame - mSamples.front().frame >= kMinPeriod + kWindow &&
        mSamples.back().frame >= mNextLearn) {
        Learn(scale);
        mNextLearn = mSamples.back().frame + 10;
    }
}

std::optional<Vec2> PedestrianTrack::Predict(long long frame) const {
    if (mSamples.empty()) {
        return std::nullopt;
    }
    if (mPeriod == 0) {
        return Observed(frame);
    }
    const long long last = mSamples.back().frame;
    long long t = frame;
    if (t > last) {
        // Rounds up to whole periods so that t lands at or before the last sample. With last 1000,
        // period 300 and frame 1350, two periods come off and t is 750.
        t -= ((t - last + mPeriod - 1) / mPeriod) * mPeriod;
    }
    // The latest matching time that was seen closely.
    for (; t >= mSamples.front().frame; t -= mPeriod) {
        if (const std::optional<Vec2> seen = Observed(t, kDenseStep)) {
            return seen;
        }
    }
    return Observed(frame);
}

std::optional<Vec2> PedestrianTrack::Observed(long long frame, long long maxGap) const {
    if (mSamples.empty() || frame < mSamples.front().frame || frame > mSamples.back().frame) {
        return std::nullopt;
    }
    const auto after = std::lower_bound(mSamples.begin(), mSamples.end(), frame,
                                        [](const Sample& s, long long f) { return s.frame < f; });
    if (after->frame == frame) {
        return after->position;
    }
    // The range check and the exact match above ensure that a sample lies on both sides. For frame
    // 101 between samples at 100 and 104, w is 0.25.
    const Sample& before = *(after - 1);
    if (after->frame - before.frame > maxGap) {
        return std::nullopt;
    }
    const double w =
        static_cast<double>(frame - before.frame) / static_cast<double>(after->frame - before.frame);
    return before.position + (after->position - before.position) * w;
}

void PedestrianTrack::Learn(double scale) {
    const long long last = mSamples.back().frame;
    const long long longest = std::min(kMaxPeriod, last - kWindow - mSamples.front().frame);
    // Shortest first, so a walk of 200 frames is not taken for one of 400.
    for (long long period = kMinPeriod; period <= longest; ++period) {
        int compared = 0;
        bool repeats = true;
        for (auto it = mSamples.rbegin(); it != mSamples.rend() && it->frame >= last - kWindow; ++it) {
            const std::optional<Vec2> earlier = Observed(it->frame - period, kDenseStep);
            if (!earlier) {
                continue;
            }
            ++compared;
            if (Distance(*earlier, it->position) > 0.08 * scale) {
                repeats = false;
                break;
            }
        }
        // About half of a densely sampled window must have found a counterpart, or a few chance
        // matches could pass as a period.
        if (repeats && compared >= kWindow / (2 * kDenseStep)) {
            mPeriod = period;
            return;
        }
    }
}
