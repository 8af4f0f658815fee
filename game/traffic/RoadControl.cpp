/*
 * Turns a car when its centre enters this road piece, with coin effects while `isTurn` is still
 * unset; the car's own `isTurnRoad` flags keep a piece from turning it twice.
 */
#include "game/traffic/RoadControl.h"

#include "engine/physics/Collider.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/TrafficLevel.h"

#include <algorithm>

void RoadControl::OnTriggerEnter(rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Car Center")) {
        return;
    }
    car = other.GetGameObject().GetComponentInParent<CarControler>();
    if (!car) {
        return;
    }
    if (!car->isTurn) {
        TrafficLevel::SetCarCount(true);
        TrafficLevel::PlayCoinSound();
        car->PlayCoin();
        TrafficLevel::PlayCarDrift();
    }
    TrafficLevel::PlayCarMove();
    const int piece = std::clamp(index, 0, 3);
    if (car->isTurnRoad[static_cast<std::size_t>(piece)] == 1) {
        return;
    }
    // Earlier pieces are marked too: a car joining at piece 2 sets 0, 1 and 2, so only piece 3 can
    // still turn it.
    for (int i = 0; i <= piece; ++i) {
        car->isTurnRoad[static_cast<std::size_t>(i)] = 1;
    }
    car->AddCarCoin();
    if (car->isTurn) {
        StartCoroutine(car->RotateCar(90.0f));
    } else {
        car->TurnAround();
    }
    car.Reset();
}
