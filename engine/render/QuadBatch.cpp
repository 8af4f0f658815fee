#include "engine/render/QuadBatch.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace rr {

bool QuadBatch::Owns(const GameObject& object) const {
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

void QuadBatch::Clear() {
    quads.clear();
    models.clear();
    screenRoots.clear();
}

} // namespace rr
