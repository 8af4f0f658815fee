#pragma once

#include "engine/animation/AnimationClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

// The clips an animator can play, by state name. Built once and shared
// immutable (std::shared_ptr<const ClipSet>) by every animator of a model.
class ClipSet {
public:
    ClipSet& Add(std::string state, AnimationClip clip);
    // The same clip under another state as well.
    ClipSet& Add(std::string state, std::shared_ptr<const AnimationClip> clip);
    // The clip of that state, or nullptr.
    std::shared_ptr<const AnimationClip> Find(std::string_view state) const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> mClips;
};

} // namespace rr
