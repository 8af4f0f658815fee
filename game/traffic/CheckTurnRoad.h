#pragma once

#include "engine/scene/Component.h"

// A zone of the road where cars from the lot join it (tag "Turn"): it tells
// a car leaving the lot that a car with right of way is passing.
class CheckTurnRoad : public rr::ComponentOf<CheckTurnRoad> {
public:
    // A car with right of way is inside the zone.
    bool isCar = false;

    void OnTriggerStay(rr::Collider& other) override;
    void OnTriggerExit(rr::Collider& other) override;
};
