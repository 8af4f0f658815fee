#pragma once

#include <cstdint>

namespace rr {

class Object;
class Transform;

// What a tween moves, as two things: a key that names it (Kill matches tweens
// by key) and an anchor, the Object whose death ends the tween. The anchor is
// held as a weak handle, so a target is safe to keep after the object died.
// A Transform is not an Object: its key is its own address, its anchor its
// GameObject.
class TweenTarget {
public:
    // NOLINTBEGIN(google-explicit-constructor): targets are taken implicitly, `Kill(transform)`
    TweenTarget(const Transform& transform);
    // Key and anchor are the object itself (a GameObject or a Component).
    TweenTarget(const Object& object);
    // NOLINTEND(google-explicit-constructor)
    // Any key (a field, a sub-object) that lives as long as anchor.
    TweenTarget(const void* key, const Object& anchor);
    // A key with no anchor: its tweens end only by finishing or being killed.
    // For things outside the scene that outlive their tweens.
    static TweenTarget Unanchored(const void* key);

    const void* Key() const { return mKey; }
    // False once the anchor is gone; always true without one. Main thread only.
    bool IsAlive() const;

private:
    TweenTarget() = default;

    const void* mKey = nullptr;
    std::uint32_t mAnchorIndex = 0;
    std::uint32_t mAnchorGeneration = 0;
    bool mAnchored = false;
};

} // namespace rr
