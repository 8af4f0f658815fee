#pragma once

// What the traffic components read from and report to the level flow and the
// catalogue, in one place. Every call tolerates a missing controller (a test
// scene, a level torn down mid-frame): reads fall back to a neutral value
// (playing, not lost, scale 1, yaw 0, skin 0) and reports do nothing.

#include "engine/scene/Template.h"

namespace TrafficLevel {

// The frame rate the engine was asked for; turn speeds are tuned to it.
float TargetFrameRate();

bool IsPlay();
bool IsLose();
// x of the level object's world scale: car motion follows it.
float ScaleX();
// The level object's world yaw in degrees.
float Yaw();

void AddCarCoin(int coin);
void CarOut();
// A car hit a walking pedestrian: lost, paused, pedestrians frozen, cars solid.
void Lose();
// Then the lose screen opens (it stops the level timer).
void OpenLoseGame();
// A press found the device offline: the no-connection dialog.
void OpenCheckInternet();
// A drag set a car moving: on the first level the hand tutorial stops.
void StopTutor();
// A drag set a car moving: in a challenge one move goes.
void SpendMove();

// The task counters of the traffic's events. A bump counts for the task
// board and, unless it is only the board's (the second car controller's car
// bumps), for the daily tasks too.
enum class Counted { BoardOnly, BoardAndDaily };
void CountCarBump(Counted counted);
void CountObstacleBump();
void CountHitPeople();
// A long car counted out at the barrier (the board counts every car through
// the level flow).
void CountFreeLongCar();

// Catalogue templates for the skins in use; invalid when there is no catalogue.
rr::Template ShortCar();
rr::Template MediumCar();
rr::Template LongCar();
rr::Template Trail();
rr::Template Coin();
rr::Template Bump();
rr::Template Crash();
rr::Template Man();
int CurrentMan();

// Sounds of the traffic.
void PlayHorn();
void PlayLose();
void SetCarCount(bool isIncrease);
void PlayCoinSound();
void PlayCarDrift();
void PlayCarMove();
void StopCarMove();

} // namespace TrafficLevel
