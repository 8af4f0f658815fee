#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class Component;
class Scene;

// A node of the live scene: a name, a tag, an active flag, one Transform and
// its components. Created only by a Scene (CreateGameObject, Instantiate);
// owned by its parent object; destroyed at the end of the frame that asked.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    // Runs Awake/OnEnable (parents first) or OnDisable (children first) for
    // every object whose active-in-hierarchy state changes.
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    Scene& GetScene() const { return *mScene; }
    // Path from the root, "Level/Cars/2".
    std::string Path() const;
    // Destroy was called on it or an ancestor: it goes at the end of the frame.
    bool IsDestroyRequested() const;

    // Attaches a new component; on an object active in the hierarchy its Awake
    // and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Attaches an existing, unattached component (a clone of a prototype).
    Component& Attach(std::unique_ptr<Component> component);

    // First component of type T (or derived from it) on this object; nullptr if none.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : mComponents) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // On this object and every descendant, depth first in sibling order;
    // objects inactive in the hierarchy are skipped unless includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // Hierarchy, as seen through Transform; Parent() is nullptr for a root.
    GameObject* Parent() const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return mChildren; }

private:
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy) {
            return;
        }
        for (const auto& component : mComponents) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                out.push_back(typed);
            }
        }
        for (const auto& child : mChildren) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }

    void PropagateActive(bool parentActive);
    std::unique_ptr<GameObject> DetachChild(GameObject& child);

    Scene* mScene;
    GameObject* mParent = nullptr; // the scene root for a root object
    std::string mName;
    std::string mTag = "Untagged";
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroyRequested = false;
    Transform mTransform{*this};
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<GameObject>> mChildren;
};

} // namespace rr
