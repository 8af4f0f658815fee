#pragma once

// A second, plainer car controller that a level template may put on a car
// instead of CarControler: drag, drive, bumps and pedestrian hits, with no
// trail, coin effect, horn, shakes or side sensors. Its whole trigger volume
// holds a pedestrian it touches while not driving, as side sensors do.
// The road pieces, join zones and exit barrier address only CarControler, so
// such a car is never turned onto the ring or counted out by them.

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

#include <array>
#include <glm/glm.hpp>

class CarControler0 : public rr::BehaviourOf<CarControler0> {
public:
    enum class TouchStatus { None = 0, Enter = 1, Drag = 2, Exit = 3 };

    std::array<int, 4> isTurnRoad{};
    // World units per second; set in the template (no built-in default).
    float speed = 0.0f;
    rr::Ref<rr::Camera> cam;
    float cameraZDist = 0.0f;
    glm::vec3 curPos{0.0f};
    glm::vec3 startPos{0.0f};
    glm::vec3 dist{0.0f};
    int dir = 0;
    rr::Ref<rr::Rigidbody> rb;
    bool isAddCoin = false;
    bool isOut = false;
    TouchStatus _touchStatus = TouchStatus::None;
    bool isTurn = false;
    bool priority = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void OnTriggerEnter(rr::Collider& other) override;
    void OnTriggerStay(rr::Collider& other) override;
    void OnTriggerExit(rr::Collider& other) override;

    void Init() { _touchStatus = TouchStatus::None; }
    void InitCar();
    // (1, 1, 1.7) short 0, (1, 1, 2.2) medium 1, anything else long 2.
    int SizeCar() const;
    void TurnAround();
    // Turns by deg over 0.2 s, then drives forward with a lengthened trigger.
    rr::Routine RotateCar(float deg);
    // 0.25 s back at an eighth of the speed.
    rr::Routine MoveBackward();
    // A fixed 0.7 s, then drives on.
    rr::Routine WaitForCar();
    void WaitAndGo();
    // 2 or 3 coins to the level pot, once.
    void AddCarCoin();
    void SetTurnRoad(int _index, int _value) { isTurnRoad.at(static_cast<std::size_t>(_index)) = _value; }
    void SetTurn(bool _isTurn) { isTurn = _isTurn; }
    void SetDir() {
        if (dir == -1) {
            dir = 1;
        }
    }
    void SetIsOut(bool _isOut) { isOut = _isOut; }
    bool GetIsAddCoin() const { return isAddCoin; }
    bool GetIsOut() const { return isOut; }
    bool CheckAngle(float /*angle*/) const { return false; }

private:
    glm::vec3 PointerOnGround() const;
    void Yield();
};
