/*
 * Builds tween targets from a transform, an object or a bare key, and answers whether the anchor
 * still lives by resolving its stored index and generation.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace rr {

TweenTarget::TweenTarget(const Transform& transform) : TweenTarget(&transform, transform.GetGameObject()) {}

TweenTarget::TweenTarget(const Object& object) : TweenTarget(&object, object) {}

// The anchor's handle is read here, so the anchor must be alive at construction.
TweenTarget::TweenTarget(const void* key, const Object& anchor)
    : mKey(key), mAnchorIndex(anchor.HandleIndex()), mAnchorGeneration(anchor.HandleGeneration()),
      mAnchored(true) {}

TweenTarget TweenTarget::Unanchored(const void* key) {
    TweenTarget target;
    target.mKey = key;
    return target;
}

bool TweenTarget::IsAlive() const {
    return !mAnchored || Object::Resolve(mAnchorIndex, mAnchorGeneration) != nullptr;
}

} // namespace rr
