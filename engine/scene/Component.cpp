/*
 * Reaches the Transform through the owning object and turns changes of the enabled flag into scene
 * calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace rr {

Transform& Component::GetTransform() const {
    return mGameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) {
        return;
    }
    // Stored before the scene is called, so callbacks already see the new state through
    // IsActiveAndEnabled.
    mEnabled = enabled;
    if (mGameObject == nullptr || !mGameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        mGameObject->GetScene().EnableComponent(*this);
    } else {
        mGameObject->GetScene().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && mGameObject != nullptr && mGameObject->ActiveInHierarchy();
}

} // namespace rr
