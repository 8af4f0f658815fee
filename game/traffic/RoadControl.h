#pragma once

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

class CarControler;

// One road piece of the ring: a strip along one side of the lot, numbered 0
// to 3 along the driving direction towards the exit. A car's "Center" that
// enters it turns the car onto the road (first piece) or round the corner.
class RoadControl : public rr::BehaviourOf<RoadControl> {
public:
    // The piece's number, 0 to 3; set in the template.
    int index = 0;
    // The car being handled during one contact; cleared afterwards.
    rr::Ref<CarControler> car;

    void OnTriggerEnter(rr::Collider& other) override;
};
