#pragma once

#include "tools/bot/Vec2.h"

#include <optional>
#include <vector>

// What the bot knows of one pedestrian's walk: the samples since it last
// lost track, and once learnt, the period after which the walk repeats.
//
// A pedestrian walks its beat the same way every time round, so once the
// last kWindow frames of samples repeat under a shift, that shift is the
// period and the walk is known ahead. A pedestrian that strays from its
// prediction (a car's side held it up) is learnt afresh.
class PedestrianTrack {
public:
    // Samples are taken at most this many frames apart while pedestrians walk.
    static constexpr long long kDenseStep = 2;

    // A new sighting at a frame; scale is the level's world scale.
    void Add(long long frame, Vec2 position, double scale);

    bool Learnt() const { return mPeriod > 0; }
    long long Period() const { return mPeriod; }

    // Where the walk will be (or was) at a frame; nullopt when unknown.
    std::optional<Vec2> Predict(long long frame) const;

private:
    struct Sample {
        long long frame = 0;
        Vec2 position;
    };

    static constexpr long long kMaxGap = 10;      // a drag is eight frames
    static constexpr long long kMinPeriod = 40;   // shorter "periods" are a pause matching itself
    static constexpr long long kWindow = 90;      // frames that must repeat
    static constexpr long long kMaxPeriod = 1800; // longest beat looked for

    // Position at a seen frame, interpolated between samples at most maxGap apart.
    std::optional<Vec2> Observed(long long frame, long long maxGap = kMaxGap) const;
    // The shortest shift under which the last kWindow frames repeat.
    void Learn(double scale);

    std::vector<Sample> mSamples;
    long long mPeriod = 0;
    long long mNextLearn = 0;
};
