/*
 * Ties a collider's active state to membership of a physics world and finds the body that moves
 * it; a null mWorld marks it as unregistered.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace rr {

Collider::~Collider() {
    if (mWorld != nullptr) {
        mWorld->Unregister(*this, false);
    }
}

void Collider::OnEnable() {
    if (mWorld != nullptr) {
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Register(*this);
    } else {
        PhysicsWorld::WarnNoWorld("Collider on '" + GetGameObject().Path() + "'");
    }
}

void Collider::OnDisable() {
    // Null when OnEnable found no current world, so there is nothing to leave.
    if (mWorld != nullptr) {
        mWorld->Unregister(*this, true);
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (mWorld != nullptr) {
        return mWorld->AttachedBody(*this);
    }
    // With no world to ask, the search climbs from the collider's own object; a disabled body is
    // passed over for an enabled one further up.
    for (const GameObject* object = &GetGameObject(); object != nullptr; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

} // namespace rr
