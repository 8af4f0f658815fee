#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace rr {

// A box volume in the object's own space, scaled with the object's Transform.
// Triggers and solids alike are exact boxes: faces that touch do not meet.
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};   // edge lengths in local units
    glm::vec3 center{0.0f}; // local offset of the box centre

    // Built again only when the Transform's world stamp, size or center
    // changed since the last call: a parked car's box costs a comparison.
    OrientedBox WorldBox() const override;

private:
    mutable std::uint64_t mCachedStamp = 0; // no Transform has stamp 0
    mutable glm::vec3 mCachedSize{0.0f};
    mutable glm::vec3 mCachedCenter{0.0f};
    mutable OrientedBox mCachedBox;
};

} // namespace rr
