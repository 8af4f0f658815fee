/*
 * Keeps isCar true while a CarControler car with priority overlaps the zone: a stay call sets it,
 * and an exit clears it until another such car's stay sets it again.
 */
#include "game/traffic/CheckTurnRoad.h"

#include "engine/physics/Collider.h"
#include "game/traffic/CarControler.h"

namespace {

bool IsRoadCar(const rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Car")) {
        return false;
    }
    const auto* car = other.GetGameObject().GetComponent<CarControler>();
    return car != nullptr && car->priority;
}

} // namespace

void CheckTurnRoad::OnTriggerStay(rr::Collider& other) {
    if (IsRoadCar(other)) {
        isCar = true;
    }
}

void CheckTurnRoad::OnTriggerExit(rr::Collider& other) {
    if (IsRoadCar(other)) {
        isCar = false;
    }
}
