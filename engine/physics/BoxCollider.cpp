#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

namespace rr {

OrientedBox BoxCollider::WorldBox() const {
    return OrientedBox::FromLocal(GetTransform().LocalToWorldMatrix(), center, size);
}

} // namespace rr
