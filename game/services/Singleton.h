#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Behaviour.h"

// The base of the service components that live for the whole run:
//
//   class MaxAdsClient : public Singleton<MaxAdsClient> {...};
//
// Instance() finds the one instance, or creates it on a new object, and the
// instance keeps its object through scene loads. A second copy (one placed in
// a scene that is loaded again) destroys its own object when it wakes. The
// slot is given up when the instance is destroyed, so a torn-down scene never
// leaves a dangling instance. Main thread only.
template <class T>
class Singleton : public rr::BehaviourOf<T> {
public:
    // The live instance: the one awake, else one found among the scene's
    // objects (inactive ones included), else one created on a new root object
    // of the engine's default name. Needs rr::Scene::Current().
    static T& Instance() {
        if (_instance == nullptr) {
            _instance = FindExisting();
        }
        if (_instance == nullptr) {
            rr::Scene::Current()->CreateGameObject(kDefaultObjectName).template AddComponent<T>();
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

    // Hook for the callers that only want the instance to exist.
    virtual void Init() {}

    void Awake() final {
        if (_instance == nullptr || _instance == this) {
            _instance = static_cast<T*>(this);
            rr::GameObject* root = &this->GetGameObject();
            while (root->Parent() != nullptr) {
                root = root->Parent();
            }
            root->GetScene().DontDestroyOnLoad(*root);
            OnAwake();
        } else {
            this->GetGameObject().GetScene().Destroy(this->GetGameObject());
        }
    }

    void OnDestroy() final {
        if (_instance == this) {
            _instance = nullptr;
        }
    }

    static constexpr const char* kDefaultObjectName = "New Game Object";

protected:
    // Run once, by the instance that stays.
    virtual void OnAwake() {}

private:
    static T* FindExisting() {
        for (rr::GameObject* root : rr::Scene::Current()->RootObjects()) {
            for (T* found : root->GetComponentsInChildren<T>(true)) {
                if (!found->GetGameObject().IsDestroyRequested()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    inline static T* _instance = nullptr;
};
