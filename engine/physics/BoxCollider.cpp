/*
 * Computes a box's world-space volume on demand and remembers the last result.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

namespace rr {

OrientedBox BoxCollider::WorldBox() const {
    const Transform& transform = GetTransform();
    if (transform.WorldStamp() != mCachedStamp || size != mCachedSize || center != mCachedCenter) {
        mCachedBox = OrientedBox::FromLocal(transform.LocalToWorldMatrix(), center, size);
        // The inputs are saved together with the box, so the next call compares against what built
        // it.
        mCachedStamp = transform.WorldStamp();
        mCachedSize = size;
        mCachedCenter = center;
    }
    return mCachedBox;
}

} // namespace rr
