/*
 * Keeps shared clips by state name: adding a name again replaces its clip, a clip passed by value
 * is wrapped first, and an unknown name finds null.
 */
#include "engine/animation/ClipSet.h"

#include <utility>

namespace rr {

ClipSet& ClipSet::Add(std::string state, AnimationClip clip) {
    return Add(std::move(state), std::make_shared<const AnimationClip>(std::move(clip)));
}

ClipSet& ClipSet::Add(std::string state, std::shared_ptr<const AnimationClip> clip) {
    mClips[std::move(state)] = std::move(clip);
    return *this;
}

std::shared_ptr<const AnimationClip> ClipSet::Find(std::string_view state) const {
    const auto found = mClips.find(state);
    return found != mClips.end() ? found->second : nullptr;
}

} // namespace rr
