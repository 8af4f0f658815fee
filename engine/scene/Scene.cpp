/*
 * Owns the object tree under one unnamed root object and drives component callbacks over it. New
 * objects are linked into the tree first and activated last through PropagateActive;
 * EnableComponent then runs Awake and OnEnable and queues Start, which RunPendingStarts delivers
 * before the next update walk. Destroy only queues weak handles, and FlushDestroyed turns them
 * into callbacks, unlinking and freeing, in that order. The walk lists hold raw pointers, so
 * nothing may free a component before Compact has dropped it from them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/PathSplit.h"

#include <algorithm>
#include <cassert>

namespace rr {

Scene::Scene() : mRoot(std::make_unique<GameObject>(*this, "")) {
    // New objects take their active state from their parent through PropagateActive, so this root
    // must read as active or no root object would come up active.
    mRoot->mActiveInHierarchy = true;
}

Scene::~Scene() {
    // Must run while mRoot still exists, since DestroyRoots walks its children. sCurrent is reset
    // last, so callbacks run from here can still reach the scene through Current().
    Clear();
    mRoot.reset();
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

template <class Filter>
void Scene::DestroyRoots(Filter picks) {
    // FlushDestroyed returns at once while mFlushing is set, so from inside a callback the loop
    // below would never get rid of its roots.
    assert(!mFlushing && "Scene teardown called from a destruction callback; Destroy the objects instead");
    const auto& roots = mRoot->mChildren;
    // Checked again after each flush because an OnDestroy may create another root object that the
    // filter picks.
    while (std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return picks(*root); })) {
        for (std::size_t i = roots.size(); i-- > 0;) {
            if (picks(*roots[i])) {
                Destroy(*roots[i]);
            }
        }
        FlushDestroyed();
    }
}

void Scene::Clear() {
    DestroyRoots([](const GameObject&) { return true; });
    mPersistent.clear();
}

void Scene::ClearLoaded() {
    std::erase_if(mPersistent, [](const Ref<GameObject>& kept) { return !kept; });
    DestroyRoots([this](const GameObject& root) { return !IsPersistent(root); });
}

void Scene::DontDestroyOnLoad(GameObject& root) {
    assert(&root.GetScene() == this && root.Parent() == nullptr &&
           "Only a root object survives scene loads; SetParent(nullptr) it first");
    if (!IsPersistent(root)) {
        mPersistent.emplace_back(root);
    }
}

// Climbs to the topmost object and looks that one up, so the answer follows the tree as it is now:
// reparenting can change it without any edit to mPersistent.
bool Scene::IsPersistent(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return std::any_of(mPersistent.begin(), mPersistent.end(),
                       [root](const Ref<GameObject>& kept) { return kept.Get() == root; });
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject& parentObject = parent == nullptr ? *mRoot : parent->GetGameObject();
    parentObject.mChildren.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The reference is to the heap object, not to the vector element, so it stays valid when
    // callbacks add more children and mChildren reallocates.
    GameObject& created = *parentObject.mChildren.back();
    created.mParent = &parentObject;
    created.PropagateActive(parentObject.ActiveInHierarchy());
    return created;
}

GameObject& Scene::Build(const TemplateNode& node, GameObject& parent) {
    parent.mChildren.push_back(std::make_unique<GameObject>(*this, node.name));
    GameObject& built = *parent.mChildren.back();
    built.mParent = &parent;
    built.mTag = node.tag;
    built.mActiveSelf = node.active;
    Transform& transform = built.GetTransform();
    transform.SetLocalPosition(node.localPosition);
    transform.SetLocalRotation(node.localRotation);
    transform.SetLocalScale(node.localScale);
    // Not yet active in the hierarchy: attaching runs no callbacks until the
    // whole tree exists, so Awake can find its siblings and children.
    for (const auto& prototype : node.components) {
        built.Attach(prototype->Clone());
    }
    for (const auto& child : node.children) {
        Build(*child, built);
    }
    return built;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent) {
    GameObject& parentObject = parent == nullptr ? *mRoot : parent->GetGameObject();
    GameObject& built = Build(source.Root(), parentObject);
    built.PropagateActive(parentObject.ActiveInHierarchy());
    return built;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent, glm::vec3 position,
                               glm::quat rotation) {
    GameObject& parentObject = parent == nullptr ? *mRoot : parent->GetGameObject();
    GameObject& built = Build(source.Root(), parentObject);
    // The pose is set before activation so that Awake and OnEnable already see the object at its
    // final place.
    built.GetTransform().SetPositionAndRotation(position, rotation);
    built.PropagateActive(parentObject.ActiveInHierarchy());
    return built;
}

GameObject& Scene::Clone(const GameObject& original, Transform* parent) {
    // The snapshot is complete before the first new object is attached, so cloning an object under
    // itself or one of its own children still ends.
    return Instantiate(Template::Capture(original), parent);
}

void Scene::Destroy(GameObject& object) {
    if (object.mDestroyRequested) {
        return;
    }
    object.mDestroyRequested = true;
    mDestroyObjects.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    if (component.mDestroyRequested) {
        return;
    }
    component.mDestroyRequested = true;
    mDestroyComponents.emplace_back(component);
}

GameObject* Scene::Find(std::string_view path) const {
    Transform* found = mRoot->GetTransform().Find(path);
    // A path without names, such as "" or "/", makes Transform::Find return the transform it
    // started from. That would be the scene's own root, so it is reported as not found.
    return found == nullptr || PathSplit(path).empty() ? nullptr : &found->GetGameObject();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& child : mRoot->mChildren) {
        roots.push_back(child.get());
    }
    return roots;
}

void Scene::Register(Component& component) {
    // FlushDestroyed takes the same amount off again; a component counts here whether or not it
    // has an update callback.
    ++mComponentCount;
    if ((component.Callbacks() & kCallbackUpdate) != 0) {
        mUpdateList.push_back(&component);
    }
    if ((component.Callbacks() & kCallbackFixedUpdate) != 0) {
        mFixedUpdateList.push_back(&component);
    }
}

void Scene::Activate(GameObject& object) {
    // Both conditions are read again at each step: an Awake may attach components, which are then
    // visited too, or deactivate the object, which ends the walk.
    for (std::size_t i = 0; i < object.mComponents.size() && object.mActiveInHierarchy; ++i) {
        EnableComponent(*object.mComponents[i]);
    }
}

void Scene::Deactivate(GameObject& object) {
    for (std::size_t i = object.mComponents.size(); i-- > 0;) {
        // A callback may have shortened the list. If i goes from 4 to 3 and only two components
        // are left, the walk skips 3 and 2 and carries on at 1.
        if (i >= object.mComponents.size()) {
            continue;
        }
        Component& component = *object.mComponents[i];
        DisableComponent(component);
        component.OnObjectDeactivated();
    }
}

void Scene::EnableComponent(Component& component) {
    if (!component.mAwake) {
        // Set before the call, so a nested activation from inside Awake doesn't run Awake again.
        // Awake doesn't depend on mEnabled: a disabled component on an activated object still gets
        // it.
        component.mAwake = true;
        component.ClaimInstance(ClaimOn::Awake);
        component.Awake();
    }
    // Tested after Awake because Awake itself may disable the component or deactivate its object.
    if (component.mEnabled && !component.mEnabledCalled && component.IsActiveAndEnabled()) {
        component.mEnabledCalled = true;
        component.OnEnable();
        if (!component.mStarted) {
            // Being enabled, disabled and enabled again before the first frame queues the
            // component twice; RunPendingStarts skips the second entry through mStarted.
            mPendingStart.emplace_back(component);
        }
    }
}

void Scene::DisableComponent(Component& component) {
    if (component.mEnabledCalled) {
        component.mEnabledCalled = false;
        component.OnDisable();
    }
}

void Scene::RunPendingStarts() {
    // Index walk: a Start may enable more components, which join this pass.
    for (std::size_t i = 0; i < mPendingStart.size(); ++i) {
        Component* component = mPendingStart[i].Get();
        // A component that is inactive now loses its entry when the list is cleared below. Nothing
        // is lost, since EnableComponent queues it again the next time it is enabled with mStarted
        // still false.
        if (component == nullptr || component->mStarted || !component->IsActiveAndEnabled()) {
            continue;
        }
        component->mStarted = true;
        component->ClaimInstance(ClaimOn::FirstFrame);
        component->Start();
    }
    mPendingStart.clear();
}

void Scene::RunFixedUpdate() {
    RunPendingStarts();
    // The count is fixed up front and elements are read by index, because a callback may register
    // components and make the vector reallocate.
    const std::size_t count = mFixedUpdateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = mFixedUpdateList[i];
        if (component->mStarted && component->IsActiveAndEnabled()) {
            component->FixedUpdate();
        }
    }
}

void Scene::RunUpdate() {
    RunPendingStarts();
    const std::size_t count = mUpdateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = mUpdateList[i];
        // mStarted keeps out components that were enabled during this walk and still wait for
        // their Start.
        if (component->mStarted && component->IsActiveAndEnabled()) {
            component->Update();
        }
    }
}

void Scene::RunDestroyCallbacks(Component& component) {
    // Components that die with their object were never passed to Destroy themselves; this flag is
    // what makes Compact drop them from the walk lists.
    component.mDestroyRequested = true;
    DisableComponent(component);
    // A component whose object was never active got no Awake and so gets no OnDestroy, but the two
    // release steps below still run for it.
    if (component.mAwake) {
        component.OnDestroy();
    }
    component.ReleaseInstance();
    component.OnBeforeDestroy();
}

void Scene::RunDestroyCallbacks(GameObject& object) {
    object.mDestroyRequested = true;
    for (std::size_t i = object.mChildren.size(); i-- > 0;) {
        if (i < object.mChildren.size()) {
            RunDestroyCallbacks(*object.mChildren[i]);
        }
    }
    for (std::size_t i = object.mComponents.size(); i-- > 0;) {
        if (i < object.mComponents.size()) {
            RunDestroyCallbacks(*object.mComponents[i]);
        }
    }
}

void Scene::FlushDestroyed() {
    // The mFlushing test turns a nested call from a callback into a no-op; the outer loop picks up
    // whatever that callback marked.
    if (mFlushing || (mDestroyObjects.empty() && mDestroyComponents.empty())) {
        return;
    }
    mFlushing = true;
    // Callbacks first, for everything marked (callbacks may mark more), then
    // unlink from the walk lists, then free.
    std::vector<std::unique_ptr<GameObject>> doomedObjects;
    std::vector<std::unique_ptr<Component>> doomedComponents;
    while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
        std::vector<Ref<GameObject>> objects;
        // Swapping leaves the member lists empty for callbacks to fill while the local ones are
        // walked. If an OnDestroy marks another object, the outer loop does a second round for it.
        objects.swap(mDestroyObjects);
        std::vector<Ref<Component>> components;
        components.swap(mDestroyComponents);
        for (Ref<Component>& ref : components) {
            if (Component* component = ref.Get()) {
                RunDestroyCallbacks(*component);
            }
        }
        for (Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get()) {
                RunDestroyCallbacks(*object);
            }
        }
        // Detaching starts only after all callbacks of this round, so each callback still finds
        // the round's other objects in the tree.
        for (Ref<Component>& ref : components) {
            Component* component = ref.Get();
            if (component == nullptr) {
                continue;
            }
            auto& owned = component->mGameObject->mComponents;
            auto it =
                std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == component; });
            if (it != owned.end()) {
                doomedComponents.push_back(std::move(*it));
                owned.erase(it);
            }
        }
        for (Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get(); object != nullptr && object->mParent != nullptr) {
                doomedObjects.push_back(object->mParent->DetachChild(*object));
            }
        }
    }
    // Has to come before anything is freed, because the predicate reads a flag inside each
    // component.
    Compact();
    // Counted while the objects still exist. Components moved out one by one are no longer in
    // their object's list, so none is subtracted twice: two of those plus a doomed tree holding
    // three lower the count by five.
    mComponentCount -= doomedComponents.size();
    for (const auto& object : doomedObjects) {
        mComponentCount -= object->GetComponentsInChildren<Component>(true).size();
    }
    doomedComponents.clear();
    doomedObjects.clear();
    mFlushing = false;
}

void Scene::Compact() {
    const auto doomed = [](const Component* component) {
        return component->mDestroyRequested;
    };
    std::erase_if(mUpdateList, doomed);
    std::erase_if(mFixedUpdateList, doomed);
}

} // namespace rr
