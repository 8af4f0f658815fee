/*
 * Turns queued pointer events into UI hook calls and component callbacks, one batch per Dispatch.
 * PressAt, MoveTo and Release only append to the queue; Dispatch replays it through the Apply
 * functions, which share mHeld, mOwner, mPosition and mPressed. ApplyPress settles the owner,
 * asking uiPress first and Pick second, and later moves and the release follow that choice.
 * Deliver finds its object through mPressed, so that handle must be set before the call and
 * cleared only after it.
 */
#include "engine/input/PointerRouter.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

namespace rr {
namespace {

bool TakesPointer(const Component& component) {
    return (component.Callbacks() & kCallbackPointer) != 0 && component.IsActiveAndEnabled();
}

// Serves as the ray filter in Pick. An object marked for destruction is refused, so the press can
// reach a handler behind it.
bool HasPointerHandler(const GameObject& object) {
    if (object.IsDestroyRequested()) {
        return false;
    }
    const auto& components = object.Components();
    return std::any_of(components.begin(), components.end(),
                       [](const auto& component) { return TakesPointer(*component); });
}

std::string PointText(glm::vec2 screen) {
    return "(" + std::to_string(static_cast<int>(screen.x)) + ", " +
           std::to_string(static_cast<int>(screen.y)) + ")";
}

} // namespace

PointerRouter::~PointerRouter() {
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

void PointerRouter::PressAt(glm::vec2 screen) {
    mQueue.push_back({EventKind::Press, screen});
}

void PointerRouter::MoveTo(glm::vec2 screen) {
    mQueue.push_back({EventKind::Move, screen});
}

void PointerRouter::Release(glm::vec2 screen) {
    mQueue.push_back({EventKind::Release, screen});
}

GameObject* PointerRouter::PressedObject() const {
    return mHeld && mOwner == Owner::Object ? mPressed.Get() : nullptr;
}

void PointerRouter::Dispatch() {
    assert(!mDispatching && "PointerRouter::Dispatch called from a pointer callback; queue events instead");
    mDispatching = true;
    mWentDown = false;
    mWentUp = false;
    // Events fed from a callback land in mQueue and wait for the next frame.
    std::vector<Event> events;
    // Swapping empties mQueue before callbacks run; iterating mQueue directly would break once a
    // callback's push_back reallocated it.
    events.swap(mQueue);
    // Press then release in one batch gives Down and Up without Drag; release then press gives Up
    // and Down, with Drag from the next Dispatch if still held.
    bool pressedNow = false;
    for (const Event& event : events) {
        switch (event.kind) {
        case EventKind::Press:
            ApplyPress(event.position);
            pressedNow = true;
            break;
        case EventKind::Move:
            ApplyMove(event.position);
            break;
        case EventKind::Release:
            ApplyRelease(event.position);
            break;
        }
    }
    // The frame of the press had its Down; Drag starts with the next frame.
    if (mHeld && mOwner == Owner::Object && !pressedNow) {
        Deliver(&Component::OnPointerDrag);
    }
    mDispatching = false;
}

void PointerRouter::ApplyPress(glm::vec2 screen) {
    if (mHeld) {
        // Runs before mPosition changes, so the old gesture ends where it last was; the frame then
        // reports both an up and a down.
        ApplyRelease(mPosition);
    }
    mPosition = screen;
    // The state is updated before uiPress runs, so a hook that reads the router sees the pointer
    // held at the new point.
    mHeld = true;
    mWentDown = true;
    mPressed.Reset();
    if (uiPress && uiPress(screen)) {
        mOwner = Owner::Ui;
        return;
    }
    GameObject* picked = Pick(screen);
    if (picked == nullptr) {
        mOwner = Owner::Nobody;
        return;
    }
    mOwner = Owner::Object;
    mPressed = picked;
    Deliver(&Component::OnPointerDown);
}

void PointerRouter::ApplyMove(glm::vec2 screen) {
    mPosition = screen;
    if (mHeld && mOwner == Owner::Ui && uiMove) {
        uiMove(screen);
    }
}

void PointerRouter::ApplyRelease(glm::vec2 screen) {
    mPosition = screen;
    if (!mHeld) {
        return;
    }
    mHeld = false;
    mWentUp = true;
    // The owner is cleared before the callbacks, so inside OnPointerUp PressedObject() is already
    // null. The local copy picks the branch, and mPressed stays set until after Deliver, which
    // needs it.
    const Owner owner = std::exchange(mOwner, Owner::Nobody);
    if (owner == Owner::Ui) {
        if (uiRelease) {
            uiRelease(screen);
        }
    } else if (owner == Owner::Object) {
        Deliver(&Component::OnPointerUp);
    }
    mPressed.Reset();
}

GameObject* PointerRouter::Pick(glm::vec2 screen) const {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        Log::Warning("PointerRouter: press at " + PointText(screen) +
                     " reaches no scene object: no enabled camera is tagged \"MainCamera\"");
        return nullptr;
    }
    const PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        Log::Warning("PointerRouter: press at " + PointText(screen) +
                     " reaches no scene object: no PhysicsWorld is current");
        return nullptr;
    }
    // The ray's slant sets its length below: clip planes are depths along Forward(), so a depth of
    // 100 with a dot product of 0.5 needs a reach of 200.
    const Ray ray = camera->ScreenPointToRay(screen);
    // As far as the far plane: what the camera cannot show cannot be pressed.
    const float reach = (camera->farClip - camera->nearClip) / glm::dot(ray.direction, camera->Forward());
    RaycastHit hit;
    const auto handlersOnly = [](const Collider& collider) {
        return HasPointerHandler(collider.GetGameObject());
    };
    if (!world->Raycast(ray.origin, ray.direction, reach, hit, handlersOnly)) {
        return nullptr;
    }
    return &hit.collider->GetGameObject();
}

void PointerRouter::Deliver(void (Component::*callback)()) {
    GameObject* object = mPressed.Get();
    if (object == nullptr) {
        return;
    }
    // A callback may add or destroy components, or destroy the object: walk a
    // snapshot of handles and re-check each one just before its call.
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->Components()) {
        // Enabled state is checked only at the call, so a component that an earlier callback in
        // this delivery enables is still reached, while one added meanwhile is not.
        if ((component->Callbacks() & kCallbackPointer) != 0) {
            targets.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        object = mPressed.Get();
        if (object == nullptr || object->IsDestroyRequested()) {
            return;
        }
        if (component != nullptr && TakesPointer(*component)) {
            (component->*callback)();
        }
    }
}

} // namespace rr
