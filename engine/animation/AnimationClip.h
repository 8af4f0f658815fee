#pragma once

#include "engine/animation/Keyframes.h"

#include <string>
#include <vector>

namespace rr {

// Whether a clip that reaches its end starts again or stops on its last pose.
enum class WrapMode { Once, Loop };

// Keyframed local poses of named parts of a model over `length` seconds.
// Authored once and shared immutable (std::shared_ptr<const AnimationClip>),
// so every clone of a template plays the same clip at no cost.
class AnimationClip {
public:
    // The keys of one part, found by its path below the animated object
    // ("LegL", "Body/Head"; empty for the animated object itself). A channel
    // without keys leaves that value alone.
    struct Track {
        std::string path;
        Keyframes<glm::vec3> position;
        Keyframes<glm::quat> rotation;
        Keyframes<glm::vec3> scale;
    };

    AnimationClip(float length, WrapMode wrap) : mLength(length), mWrap(wrap) {}

    float Length() const { return mLength; }
    WrapMode Wrap() const { return mWrap; }
    const std::vector<Track>& Tracks() const { return mTracks; }

    // The track of that path, added on first use.
    Track& At(const std::string& path);

private:
    float mLength;
    WrapMode mWrap;
    std::vector<Track> mTracks;
};

} // namespace rr
