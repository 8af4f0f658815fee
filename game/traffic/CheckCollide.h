#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CarControler;

// A side sensor of a car (a child with its own trigger volume, inside the
// car's footprint): a parked car shakes away from a car that touches this
// side, and a pedestrian standing against a long side waits there.
class CheckCollide : public rr::ComponentOf<CheckCollide> {
public:
    enum class HitDirection { Right = 0, Left = 1, Back = 2, Front = 3 };

    // The owning car, found among the sensor's parents on creation.
    rr::Ref<CarControler> car;
    // Which side of the car the sensor covers; set in the template.
    HitDirection hitDirection = HitDirection::Right;

    void Awake() override;
    void OnTriggerEnter(rr::Collider& other) override;
    void OnTriggerStay(rr::Collider& other) override;
    void OnTriggerExit(rr::Collider& other) override;
};
