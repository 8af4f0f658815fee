#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The live object tree and the per-frame walks over its components.
//
// Design note. Components register with the scene when attached; the lists of
// those with Update / FixedUpdate only grow during a frame and are compacted
// at its end, when destroyed objects are removed, so a walk never sees a freed
// component and anything added during a walk is first visited next frame.
// Destroy only marks; FlushDestroyed (end of frame) runs OnDisable, OnDestroy
// and frees, children before parents, repeating while callbacks destroy more.
// Tearing the scene down (Clear, the destructor) is the same destruction of
// every object, so components release what they hold and singletons their
// slots. Lookups by name never return an object marked for destruction.
//
// Root objects marked with DontDestroyOnLoad form the persistent part of the
// scene: a scene load tears down everything else (ClearLoaded) and leaves them,
// their components, routines and tweens running. Persistence belongs to the
// root: a child of a persistent root survives with it, and a persistent
// object parented under a loaded one goes with its new parent.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Clears the scene (see Clear).
    ~Scene();

    // The scene that free helpers and game code address; set by the frame loop
    // (or a test) for the lifetime of its scene.
    static Scene* Current() { return sCurrent; }
    static void SetCurrent(Scene* scene) { sCurrent = scene; }

    // A new, active, empty object under parent (nullptr: a root object).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds live objects from a template under parent, keeping the template
    // root's local pose; Awake/OnEnable run before this returns when active.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    // Same, placed at a world position and rotation.
    GameObject& Instantiate(const Template& source, Transform* parent, glm::vec3 position,
                            glm::quat rotation);
    // A copy of a live object and its descendants, with the original's local pose.
    GameObject& Clone(const GameObject& original, Transform* parent = nullptr);

    // Marks for destruction at the end of the frame; repeated calls are harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys every object now, last root first, children before parents,
    // with OnDisable and OnDestroy as at the end of a frame. Not from inside
    // a destruction callback.
    void Clear();
    // The same teardown for every root object except the persistent ones.
    void ClearLoaded();
    // Keeps a root object (and all below it) through ClearLoaded; repeated
    // calls are harmless.
    void DontDestroyOnLoad(GameObject& root);
    // The object belongs to a persistent root.
    bool IsPersistent(const GameObject& object) const;

    // Finds by path from the roots ("Canvas/dialogWin/btnAddCoin"), inactive
    // objects included and objects marked for destruction left out; nullptr
    // if none.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> RootObjects() const;
    GameObject& Root() { return *mRoot; }

    // Frame phases, called by the frame loop in its order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void FlushDestroyed();

    std::size_t ComponentCount() const { return mComponentCount; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    GameObject& Build(const TemplateNode& node, GameObject& parent);
    void RunDestroyCallbacks(GameObject& object);
    // Destroys every root the filter picks, in a further pass for those that
    // teardown callbacks create, until no root is picked.
    template <class Filter>
    void DestroyRoots(Filter picks);
    void RunDestroyCallbacks(Component& component);
    void Compact();

    inline static Scene* sCurrent = nullptr;

    std::unique_ptr<GameObject> mRoot;
    std::vector<Component*> mUpdateList;
    std::vector<Component*> mFixedUpdateList;
    std::vector<Ref<Component>> mPendingStart;
    std::vector<Ref<GameObject>> mDestroyObjects;
    std::vector<Ref<Component>> mDestroyComponents;
    std::vector<Ref<GameObject>> mPersistent;
    std::size_t mComponentCount = 0;
    bool mFlushing = false;
};

} // namespace rr
