#pragma once

#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace rr {

// A box volume in the object's own space, scaled with the object's Transform.
// Triggers and solids alike are exact boxes: faces that touch do not meet.
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};   // edge lengths in local units
    glm::vec3 center{0.0f}; // local offset of the box centre

    OrientedBox WorldBox() const override;
};

} // namespace rr
