#pragma once

#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace rr {

class Collider;
class GameObject;
class Scene;
class Transform;

// Which callbacks a component class overrides, found at compile time so the
// scene only walks the components that have work to do each frame.
enum ComponentCallback : std::uint8_t {
    kCallbackUpdate = 1 << 0,
    kCallbackFixedUpdate = 1 << 1,
    kCallbackPointer = 1 << 2,
};

// The moment a scene singleton takes its class's `instance` slot: when it is
// awoken, or on its first frame (just before Start).
enum class ClaimOn : std::uint8_t { Awake, FirstFrame };

// Base of everything attached to a GameObject. Derive through ComponentOf<T>
// (below), which supplies Clone() and the callback flags.
//
// Life cycle, driven by the Scene (see docs/ARCHITECTURE.md):
//   Awake      once, when the object is first active in the hierarchy (even if
//              the component itself is disabled);
//   OnEnable   each time the component becomes enabled and active in the hierarchy;
//   Start      once, before its first FixedUpdate or Update;
//   Update / FixedUpdate  every frame / physics step while enabled and active;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  once, at the end of the frame that destroyed it or when its
//              scene is torn down (if it was awoken).
// Trigger and pointer callbacks come from the physics world and the pointer router.
class Component : public Object {
public:
    Component() = default;
    // Copies set-up state only (the enabled flag); used by Clone().
    Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *mGameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return mEnabled; }
    // Raises OnEnable/OnDisable when the change matters (object active in hierarchy).
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return mAwake; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // A fresh, unattached copy of the set-up fields, for templates and clones.
    virtual std::unique_ptr<Component> Clone() const = 0;
    std::uint8_t Callbacks() const { return mCallbacks; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}

protected:
    // Engine hooks, for engine components only: the owner object left the
    // active hierarchy (called whether or not the component is enabled), and
    // the component is about to be destroyed (after OnDestroy).
    virtual void OnObjectDeactivated() {}
    virtual void OnBeforeDestroy() {}
    // Scene-singleton hooks, overridden by SceneSingleton only: take the
    // class's slot at its claim moment (called just before Awake and just
    // before Start), and give up every slot still pointing here (after OnDestroy).
    virtual void ClaimInstance(ClaimOn /*moment*/) {}
    virtual void ReleaseInstance() {}

    void SetCallbacks(std::uint8_t callbacks) { mCallbacks = callbacks; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwake = false;
    bool mStarted = false;
    bool mEnabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool mDestroyRequested = false;
    std::uint8_t mCallbacks = 0;
};

// False for a component class with a static `instance` slot that no
// SceneSingleton fills (see SceneSingleton.h): a slot set by hand outlives
// its scene, so ComponentOf refuses to compile such a class.
template <class T>
constexpr bool kSlotFilledByScene = [] {
    if constexpr (requires { T::instance; }) {
        using Slot = std::remove_pointer_t<std::remove_cvref_t<decltype(T::instance)>>;
        if constexpr (requires { typename Slot::SceneSingletonOf; }) {
            return std::is_same_v<typename Slot::SceneSingletonOf, Slot>;
        } else {
            return false;
        }
    } else {
        return true;
    }
}();

// CRTP helper: `class CarControler : public ComponentOf<CarControler> {...}`,
// or `ComponentOf<Derived, SomeComponentBase>` to extend another component.
// Clone() copy-constructs the derived class, so set-up fields must be values or
// handles; references between objects are resolved after instantiation.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() {
        static_assert(kSlotFilledByScene<Derived>,
                      "a component with a static `instance` derives from rr::SceneSingleton, which sets "
                      "and clears it");
        this->SetCallbacks(CallbacksOf());
    }
    ComponentOf(const ComponentOf& other) : Base(other) { this->SetCallbacks(CallbacksOf()); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

private:
    static constexpr std::uint8_t CallbacksOf() {
        // A member pointer's class names the last class that declared it, so
        // it differs from Component's exactly when some class overrides it.
        std::uint8_t flags = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>) {
            flags |= kCallbackUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>) {
            flags |= kCallbackFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::OnPointerDown), void (Component::*)()> ||
                      !std::is_same_v<decltype(&Derived::OnPointerDrag), void (Component::*)()> ||
                      !std::is_same_v<decltype(&Derived::OnPointerUp), void (Component::*)()>) {
            flags |= kCallbackPointer;
        }
        return flags;
    }
};

} // namespace rr

#include "engine/scene/GameObject.h"

namespace rr {

template <class T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
    return mGameObject->GetComponentInParent<T>();
}

} // namespace rr
