/*
 * Tells which scene objects belong to the overlay and whether one quad hides the whole frame, and
 * empties the batch for refilling.
 */
#include "engine/render/QuadBatch.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace rr {

bool QuadBatch::Owns(const GameObject& object) const {
    // Without screen roots this spares the walk up the parents.
    if (screenRoots.empty()) {
        return false;
    }
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (std::find(screenRoots.begin(), screenRoots.end(), &at->GetGameObject()) != screenRoots.end()) {
            return true;
        }
    }
    return false;
}

bool QuadBatch::HidesFrame(int width, int height) const {
    const glm::vec2 frame(static_cast<float>(width), static_cast<float>(height));
    const auto covers = [frame](glm::vec2 min, glm::vec2 max) {
        return min.x <= 0.0f && min.y <= 0.0f && max.x >= frame.x && max.y >= frame.y;
    };
    return std::any_of(quads.begin(), quads.end(), [&](const Quad& quad) {
        // A texture rules a quad out, as its texels may be transparent. Quads that cover the frame
        // only together do not count.
        return quad.texture == 0 && quad.colour.a >= 1.0f && quad.cornerRadius <= 0.0f &&
               quad.outlineWidth <= 0.0f && quad.rotation == 0.0f && covers(quad.min, quad.max) &&
               (!quad.clipped || covers(quad.clipMin, quad.clipMax));
    });
}

void QuadBatch::Clear() {
    // Clearing a vector keeps its capacity, so refilling can reuse the memory.
    quads.clear();
    models.clear();
    screenRoots.clear();
}

} // namespace rr
