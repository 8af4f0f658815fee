#pragma once

// The controller of one car of a level: input, driving, manoeuvres, the
// collision rules of a driving car, its turns onto and round the ring road,
// and its shakes.
//
// Design note. A car in a level template is an object tagged "Car" with this
// component, a kinematic Rigidbody, a trigger BoxCollider whose size names the
// car's length, a child "Center" (tag "Car Center", a small trigger the road
// pieces see) and up to four side sensors (CheckCollide). "Body", "Trail",
// "ParticleCoin" and "ParticleBump" are made at run time from the catalogue. `_touchStatus` is the
// one state the input, the drive step and every manoeuvre share:
//   None  idle, a drag may launch the car;
//   Drag  driving in direction `dir` on every physics step;
//   Enter held by a reverse or a wait, input ignored;
//   Exit  a bump-back has ended, the next press re-arms the car.
// Manoeuvres are routines on the car (a turn begun by a road piece runs on
// the piece); several may run at once and each writes `_touchStatus`.

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"
#include "game/core/DressedCar.h"

#include <array>
#include <glm/glm.hpp>
#include <stack>

class CarControler : public rr::BehaviourOf<CarControler>, public DressedCar {
public:
    enum class TouchStatus { None = 0, Enter = 1, Drag = 2, Exit = 3 };
    enum class VibrateDirection { Right = 0, Left = 1, Back = 2, Front = 3, None = 4 };

    // World units per second before the level's scale.
    static constexpr float DEFAULT_SPEED = 12.0f;
    static constexpr float SLOW_SPEED = 8.0f;

    // Which of the ring's four road pieces the car has passed (1 = passed).
    std::array<int, 4> isTurnRoad{};
    float speed = DEFAULT_SPEED;
    rr::Ref<rr::Camera> cam;
    // Screen-space depth of the car at creation; the pointer is mapped into
    // the world at this depth.
    float cameraZDist = 0.0f;
    glm::vec3 curPos{0.0f};
    glm::vec3 startPos{0.0f};
    glm::vec3 dist{0.0f};
    // +1 forward along the car's own axis, -1 backward.
    int dir = 0;
    rr::Ref<rr::Rigidbody> rb;
    bool isAddCoin = false;
    bool isOut = false;
    // The car has yielded to road traffic at least once; never cleared.
    bool isWait = false;
    // 0 short, 1 medium, 2 long, -1 not recognised.
    int size = 0;
    bool isVibarte = false;
    rr::Ref<rr::GameObject> curBody;
    rr::Ref<rr::ParticleSystem> trail;
    // One entry per turn in progress.
    std::stack<bool> turning;
    rr::Ref<rr::GameObject> coin;
    // The puff played at the car's nose when it bumps a car or an obstacle.
    rr::Ref<rr::ParticleSystem> bump;
    TouchStatus _touchStatus = TouchStatus::None;
    bool isTurn = false;
    // Drives on the road and has right of way.
    bool priority = false;
    VibrateDirection _vibrateDirection = VibrateDirection::None;

    // Engine callbacks.
    void Awake() override;                             // creation: length, camera depth, dressing
    void Start() override;                             // CreateCoin(), CreateBump()
    void FixedUpdate() override;                       // the drive step
    void OnPointerDown() override;                     // press
    void OnPointerDrag() override;                     // drag: may launch the car
    void OnPointerUp() override;                       // release
    void OnTriggerEnter(rr::Collider& other) override; // the collision rules

    // Re-dress with the body (trail) of the skin in use; the shop calls both
    // on every car of the level. A missing catalogue logs and leaves the car bare.
    void InitCar() override;
    void InitTrail() override;
    void CreateCoin();
    void PlayCoin();
    void CreateBump();
    // Puffs at the nose, in the direction the car drives.
    void PlayBump();
    // Adds 2-4 coins to the level pot the first time; later calls add nothing.
    void AddCarCoin();

    // Timed sequences, for StartCoroutine on this car: a 0.25 s reverse at a
    // tenth of the speed; the same with the horn, ending in Exit; a yield of
    // 0.5-1 s that ends in Drag.
    rr::Routine MoveBackward();
    rr::Routine MoveBackward1();
    rr::Routine WaitForCar();
    // Starts WaitForCar() on this car.
    void WaitAndGo();

    void PlayTrail();
    void StopTrail();
    bool IsPlayTrail() const;
    // Puts the trail behind the car in its direction of travel.
    void SetPosTrail();

    void Init() { _touchStatus = TouchStatus::None; }
    bool GetIsAddCoin() const { return isAddCoin; }
    bool GetIsOut() const { return isOut; }
    bool GetPriority() const { return priority; }
    int GetSizeCar() const { return size; }
    // The length class read from the trigger volume's size; -1 if none matches.
    int SizeCar() const;

    // Shakes: starts carVibrate(vDir) on this car; a shake already running drops it.
    void CarVibrate(VibrateDirection vDir);
    rr::Routine carVibrate(VibrateDirection vDir);
    void SetVibrate(VibrateDirection direction) { _vibrateDirection = direction; }
    VibrateDirection GetVibrate() const { return _vibrateDirection; }

    // The first turn, onto the road; does nothing once the car is on it.
    void TurnAround();
    // Turns the car by deg degrees (positive: clockwise from above) over 0.2 s
    // at the slow speed, then lengthens its trigger ahead. May be started on
    // this car or on the road piece that began it; ends early if the car goes.
    rr::Routine RotateCar(float deg);
    void SetTurnRoad(int _index, int _value) { isTurnRoad.at(static_cast<std::size_t>(_index)) = _value; }
    // true also starts DestroyCar().
    void SetIsOut(bool _isOut);
    // Destroys the car 10 s after it starts.
    rr::Routine DestroyCar();

private:
    // The point under the pointer at depth cameraZDist, at the car's local height.
    glm::vec3 PointerOnGround() const;
    void Yield();
    void HitPeople(rr::GameObject& man);
    // Dust and stars at the pedestrian, and a tumble for the thrown car.
    void Crash(const rr::GameObject& man);
};
