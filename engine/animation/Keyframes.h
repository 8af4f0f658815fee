#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace rr {

// How a channel moves between two keys: holding the earlier one, in a straight
// line, or easing out of one key and into the next.
enum class Interpolation { Step, Linear, Smooth };

// One animated value (a position, a rotation or a scale) over a clip's time.
// Keys are kept in time order; before the first key the channel holds the
// first value, after the last the last. Rotations take the short way round.
template <class T>
class Keyframes {
public:
    struct Key {
        float time;
        T value;
    };

    Interpolation interpolation = Interpolation::Linear;

    Keyframes& Add(float time, T value) {
        const auto at = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                         [](float t, const Key& key) { return t < key.time; });
        mKeys.insert(at, Key{time, value});
        return *this;
    }
    bool Empty() const { return mKeys.empty(); }
    const std::vector<Key>& Keys() const { return mKeys; }

    // The value at `time`; the channel must have a key.
    T Sample(float time) const {
        if (time <= mKeys.front().time) {
            return mKeys.front().value;
        }
        if (time >= mKeys.back().time) {
            return mKeys.back().value;
        }
        const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                           [](float t, const Key& key) { return t < key.time; });
        const Key& from = *(next - 1);
        const float u = (time - from.time) / (next->time - from.time);
        return Mix(from.value, next->value, Shape(u));
    }

private:
    float Shape(float u) const {
        switch (interpolation) {
        case Interpolation::Step:
            return 0.0f;
        case Interpolation::Smooth:
            return u * u * (3.0f - 2.0f * u);
        case Interpolation::Linear:
            break;
        }
        return u;
    }
    static glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float u) { return glm::mix(a, b, u); }
    static glm::quat Mix(glm::quat a, glm::quat b, float u) { return glm::slerp(a, b, u); }

    std::vector<Key> mKeys;
};

} // namespace rr
