/*
 * Keeps the object tree and carries changes of active state through it to the scene. SetActive
 * flips an object's own flag, and PropagateActive combines it with the parent's state and recurses
 * where the result changes.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace rr {

GameObject::GameObject(Scene& scene, std::string name) : mScene(&scene), mName(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first so that a component's destructor never sees a parent
    // whose components are already gone.
    mChildren.clear();
    mComponents.clear();
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) {
        return;
    }
    mActiveSelf = active;
    PropagateActive(mParent == nullptr || mParent->mActiveInHierarchy);
}

void GameObject::PropagateActive(bool parentActive) {
    const bool nowActive = parentActive && mActiveSelf;
    // An unchanged state ends the walk, since descendants depend on it alone and their own flags.
    // A child switched off itself stays off when its parent wakes.
    if (nowActive == mActiveInHierarchy) {
        return;
    }
    mActiveInHierarchy = nowActive;
    if (nowActive) {
        mScene->Activate(*this);
        // Activate can run component code that adds children or switches this object off again,
        // hence the index loop and the flag read afresh for each child.
        for (std::size_t i = 0; i < mChildren.size(); ++i) {
            mChildren[i]->PropagateActive(mActiveInHierarchy);
        }
    } else {
        for (std::size_t i = mChildren.size(); i-- > 0;) {
            // Callbacks may have removed children meanwhile, so the index is checked again.
            if (i < mChildren.size()) {
                mChildren[i]->PropagateActive(false);
            }
        }
        mScene->Deactivate(*this);
    }
}

std::string GameObject::Path() const {
    std::string path = mName;
    for (const GameObject* object = Parent(); object != nullptr; object = object->Parent()) {
        path = object->mName + "/" + path;
    }
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    // The owner is set before the scene sees the component, because Awake and OnEnable may use
    // GetGameObject.
    attached.mGameObject = this;
    mComponents.push_back(std::move(component));
    mScene->Register(attached);
    if (mActiveInHierarchy) {
        mScene->EnableComponent(attached);
    }
    return attached;
}

bool GameObject::IsDestroyRequested() const {
    for (const GameObject* object = this; object != nullptr; object = object->mParent) {
        if (object->mDestroyRequested) {
            return true;
        }
    }
    return false;
}

GameObject* GameObject::Parent() const {
    // The scene's root is hidden, so Path starts at the topmost object below it.
    return mParent == nullptr || mParent == &mScene->Root() ? nullptr : mParent;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [&](const auto& owned) { return owned.get() == &child; });
    if (it == mChildren.end()) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise destroy the child; a caller that
    // drops the result destroys it.
    std::unique_ptr<GameObject> detached = std::move(*it);
    mChildren.erase(it);
    detached->mParent = nullptr;
    return detached;
}

} // namespace rr
