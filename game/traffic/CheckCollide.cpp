/*
 * Reacts to what touches one side of a car. A touching car gives the owner a shake direction and
 * starts the shake unless the owner is waiting; a pedestrian is stopped while inside a left or
 * right sensor and released on leaving. The shake direction is kept in the owning CarControler, so
 * all its sensors share it.
 */
#include "game/traffic/CheckCollide.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/ManMove.h"

namespace {

using VibrateDirection = CarControler::VibrateDirection;

// A car touching one side pushes the body towards the other.
VibrateDirection Away(CheckCollide::HitDirection side) {
    switch (side) {
    case CheckCollide::HitDirection::Right:
        return VibrateDirection::Left;
    case CheckCollide::HitDirection::Left:
        return VibrateDirection::Right;
    case CheckCollide::HitDirection::Front:
        return VibrateDirection::Back;
    case CheckCollide::HitDirection::Back:
        return VibrateDirection::Front;
    }
    return VibrateDirection::None;
}

} // namespace

void CheckCollide::Awake() {
    car = GetComponentInParent<CarControler>();
}

void CheckCollide::OnTriggerEnter(rr::Collider& other) {
    if (!car || !other.GetGameObject().CompareTag("Car")) {
        return;
    }
    if (car->_touchStatus == CarControler::TouchStatus::Drag ||
        car->_touchStatus == CarControler::TouchStatus::Enter) {
        return;
    }
    // The first side touched decides: a direction already set is kept, so a second sensor cannot
    // turn the shake. It is recorded even while the owner waits, though no shake starts then.
    if (car->_vibrateDirection == VibrateDirection::None) {
        car->_vibrateDirection = Away(hitDirection);
    }
    if (!car->isWait) {
        car->CarVibrate(car->_vibrateDirection);
    }
}

void CheckCollide::OnTriggerStay(rr::Collider& other) {
    if (!car || !other.GetGameObject().CompareTag("Man")) {
        return;
    }
    auto* man = other.GetGameObject().GetComponent<ManMove>();
    // In the Enter state the pedestrian is left alone; stay calls repeat during the overlap, so it
    // is stopped once that state has passed.
    if (man == nullptr || car->_touchStatus == CarControler::TouchStatus::Enter) {
        return;
    }
    if (hitDirection == HitDirection::Right || hitDirection == HitDirection::Left) {
        rr::Log::Info("Stop");
        man->SetStop();
    }
}

void CheckCollide::OnTriggerExit(rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Man")) {
        return;
    }
    auto* man = other.GetGameObject().GetComponent<ManMove>();
    if (man != nullptr && man->IsStop()) {
        rr::Log::Info("Move");
        man->SetMove();
    }
}
