/*
 * Finds a track by linear search or appends an empty one; an append can move the others, ending
 * references handed out earlier.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace rr {

AnimationClip::Track& AnimationClip::At(const std::string& path) {
    const auto found =
        std::find_if(mTracks.begin(), mTracks.end(), [&](const Track& track) { return track.path == path; });
    if (found != mTracks.end()) {
        return *found;
    }
    mTracks.push_back(Track{path, {}, {}, {}});
    return mTracks.back();
}

} // namespace rr
