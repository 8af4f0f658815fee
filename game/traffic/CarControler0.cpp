/*
 * Drives a car by drag, with contact rules that also make pedestrians stop and walk on. A drag
 * from the pressed point sets dir and Drag, FixedUpdate moves the car while that status lasts, and
 * contacts switch it to Enter and start a reverse or a wait. A car that has begun its turn has
 * priority: it ignores cars and obstacles and no longer loses the level by touching a pedestrian.
 * The status is shared by handlers and routines, so it is set to Enter before a reverse starts.
 */
#include "game/traffic/CarControler0.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "game/traffic/CarDrag.h"
#include "game/traffic/CarLengths.h"
#include "game/traffic/ManMove.h"
#include "game/traffic/TrafficLevel.h"

#include <cmath>
#include <string>

void CarControler0::Awake() {
    isTurnRoad = {0, 0, 0, 0};
    cam = rr::Camera::Main();
    if (cam) {
        cameraZDist = cam->WorldToScreenPoint(GetTransform().Position()).z;
    }
    _touchStatus = TouchStatus::None;
    InitCar();
    isAddCoin = false;
    priority = false;
    rb = GetComponent<rr::Rigidbody>();
}

int CarControler0::SizeCar() const {
    const auto* box = GetComponent<rr::BoxCollider>();
    // Without a box the size is zero, which fits neither class, so the result is 2. No value means
    // unknown here, and InitCar has a model to ask for in each case.
    const glm::vec3 size = box != nullptr ? box->size : glm::vec3(0.0f);
    // This controller's classes are read with a width of 1, so a car built
    // 0.9 wide counts as long whatever its length.
    for (int lengthClass = 0; lengthClass < 2; ++lengthClass) {
        if (CarLengths::SameSize(size, {1.0f, CarLengths::kHeight, CarLengths::kLengths[lengthClass]})) {
            return lengthClass;
        }
    }
    return 2;
}

void CarControler0::InitCar() {
    rr::Transform& transform = GetTransform();
    // Removed before the model is checked, so a missing model leaves the car without a body.
    if (rr::Transform* old = transform.Find("Body")) {
        GetGameObject().GetScene().Destroy(old->GetGameObject());
    }
    const int size = SizeCar();
    const rr::Template model = size == 0   ? TrafficLevel::ShortCar()
                               : size == 1 ? TrafficLevel::MediumCar()
                                           : TrafficLevel::LongCar();
    const rr::Template body = model.IsValid() ? model.Child("Body") : rr::Template();
    if (!body.IsValid()) {
        rr::Log::Warning("CarControler0: no car model with a \"Body\" for " + GetGameObject().Path());
        return;
    }
    rr::GameObject& made =
        GetGameObject().GetScene().Instantiate(body, &transform, transform.Position(), transform.Rotation());
    made.SetName("Body");
}

glm::vec3 CarControler0::PointerOnGround() const {
    return CarDrag::PointerOnGround(*this, cam.Get(), cameraZDist, "CarControler0");
}

void CarControler0::OnPointerDown() {
    if (_touchStatus == TouchStatus::Drag) {
        return;
    }
    // A reverse leaves the car in Enter when it ends; this press, or a release, is what frees it
    // for the next drag.
    if (_touchStatus == TouchStatus::Enter) {
        _touchStatus = TouchStatus::None;
    }
    startPos = PointerOnGround();
}

void CarControler0::OnPointerDrag() {
    // Exit counts as ready here as well as None, so only a driving or held car refuses a drag.
    if ((_touchStatus != TouchStatus::None && _touchStatus != TouchStatus::Exit) || !TrafficLevel::IsPlay()) {
        return;
    }
    curPos = PointerOnGround();
    dist = curPos - startPos;
    // The drag must cover more than 2 units: 1.5 does nothing, 2.5 launches. The negated test also
    // rejects a length that is not a number.
    if (!(glm::length(dist) > 2.0f)) {
        return;
    }
    _touchStatus = TouchStatus::Drag;
    dir = CarDrag::Direction(dist, GetTransform().LocalEulerAngles().y);
}

void CarControler0::OnPointerUp() {
    // A release also ends an Enter hold, but a reverse still running sets it again on its next
    // pass.
    if (_touchStatus != TouchStatus::Drag) {
        _touchStatus = TouchStatus::None;
    }
}

void CarControler0::FixedUpdate() {
    if (TrafficLevel::IsLose() || _touchStatus != TouchStatus::Drag) {
        return;
    }
    GetTransform().Translate({0.0f, 0.0f, speed * static_cast<float>(dir) * rr::Time::DeltaTime()},
                             rr::Space::Self);
}

rr::Routine CarControler0::MoveBackward() {
    // A speed of 8 gives -1 here; with 0.02 s steps the loop runs 13 times and backs the car by
    // about 0.26 units against dir.
    const float newSpeed = speed / -8.0f;
    float moveTime = 0.0f;
    while (moveTime < 0.25f) {
        if (_touchStatus == TouchStatus::None) {
            _touchStatus = TouchStatus::Enter;
        }
        const float step = rr::Time::DeltaTime();
        moveTime += step;
        GetTransform().Translate({0.0f, 0.0f, step * newSpeed * static_cast<float>(dir)}, rr::Space::Self);
        co_await rr::WaitForFixedUpdate();
    }
}

rr::Routine CarControler0::WaitForCar() {
    // Longer than the 0.25 s reverse that Yield starts alongside it, so the car is no longer
    // backing up when Drag returns.
    co_await rr::WaitForSeconds(0.7f);
    _touchStatus = TouchStatus::Drag;
}

void CarControler0::WaitAndGo() {
    StartCoroutine(WaitForCar());
}

void CarControler0::Yield() {
    _touchStatus = TouchStatus::Enter;
    StartCoroutine(MoveBackward());
    StartCoroutine(WaitForCar());
}

void CarControler0::AddCarCoin() {
    if (isAddCoin) {
        return;
    }
    TrafficLevel::AddCarCoin(rr::Random::Range(2, 4));
    isAddCoin = true;
}

void CarControler0::OnTriggerEnter(rr::Collider& other) {
    rr::GameObject& object = other.GetGameObject();
    if (object.CompareTag("Car")) {
        // Contacts count only for a driving car without right of way; a parked car that is hit
        // does not react.
        if (_touchStatus != TouchStatus::Drag || priority) {
            return;
        }
        if (!CarDrag::HasPriority(object)) {
            _touchStatus = TouchStatus::Enter;
            StartCoroutine(MoveBackward());
            if (!rr::Pointer::IsHeld()) {
                _touchStatus = TouchStatus::None;
            }
            TrafficLevel::CountCarBump(TrafficLevel::Counted::BoardOnly);
        } else {
            Yield();
        }
    } else if (object.CompareTag("Obstacle")) {
        if (isTurn) {
            return;
        }
        _touchStatus = TouchStatus::Enter;
        // Cancels a pending WaitForCar, which would drive the car back into the obstacle. It must
        // come before the new reverse is started, or that would be stopped too.
        StopAllCoroutines();
        StartCoroutine(MoveBackward());
        if (!rr::Pointer::IsHeld()) {
            _touchStatus = TouchStatus::None;
        }
        TrafficLevel::CountObstacleBump();
    } else if (object.CompareTag("Man")) {
        auto* man = object.GetComponent<ManMove>();
        // Losing needs a car that drives and has not begun its turn. Otherwise, unless the car is
        // held in Enter, the pedestrian stops for it, be it parked or on the road.
        if (_touchStatus == TouchStatus::Drag && !isTurn) {
            rr::Log::Info(std::to_string(GetTransform().LocalEulerAngles().y));
            rr::Log::Info("Hit people");
            _touchStatus = TouchStatus::Enter;
            TrafficLevel::Lose();
            if (rb) {
                // Forces have no effect on a kinematic body, so it is released before the
                // explosion.
                rb->isKinematic = false;
                rb->useGravity = true;
                rb->AddExplosionForce(300.0f, object.GetTransform().Position(), 2.0f, 50.0f,
                                      rr::ForceMode::Force);
            }
            TrafficLevel::OpenLoseGame();
        } else if (_touchStatus != TouchStatus::Enter && man != nullptr) {
            rr::Log::Info("Collide again");
            man->SetStop();
        }
    }
}

void CarControler0::OnTriggerStay(rr::Collider& other) {
    // Enter is skipped because it follows a hit or a bump. If the car leaves Enter while the
    // pedestrian is still touching it, the next call stops him.
    if (!other.GetGameObject().CompareTag("Man") || _touchStatus == TouchStatus::Enter) {
        return;
    }
    if (auto* man = other.GetGameObject().GetComponent<ManMove>()) {
        man->SetStop();
    }
}

void CarControler0::OnTriggerExit(rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Man")) {
        return;
    }
    auto* man = other.GetGameObject().GetComponent<ManMove>();
    // Only a pedestrian who is standing still is set walking again.
    if (man != nullptr && man->IsStop()) {
        man->SetMove();
    }
}

void CarControler0::TurnAround() {
    if (isTurn) {
        return;
    }
    isTurn = true;
    priority = true;
    rr::Log::Info(std::to_string(GetTransform().EulerAngles().y));
    // Backing out turns the body the other way, so that forward and reverse exits end up facing
    // along the same sense of the road.
    StartCoroutine(RotateCar(dir == 1 ? 90.0f : -90.0f));
}

rr::Routine CarControler0::RotateCar(float deg) {
    const rr::Ref<CarControler0> self(this);
    rr::Transform& transform = GetTransform();
    const float startYaw = transform.LocalEulerAngles().y;
    float turned = 0.0f;
    // Steps in 0.2 s, taken once: 0.02 s steps give 10 turns of 9 degrees for a quarter turn.
    const float T = 0.2f / rr::Time::DeltaTime();
    const float whole = std::fabs(deg);
    while (turned < whole) {
        turned += whole / T;
        transform.Rotate({0.0f, 1.0f, 0.0f}, deg / T, rr::Space::World);
        co_await rr::WaitForFixedUpdate();
        if (!self) {
            co_return;
        }
    }
    if (turned > whole) {
        const glm::vec3 angles = transform.LocalEulerAngles();
        // A fractional T overshoots: 0.03 s steps reach 94.5 degrees. Setting the yaw from the
        // start angle removes the excess, and a sum past 360 is harmless: 350 + 90 = 440 is the
        // same heading as 80.
        transform.SetLocalEulerAngles({angles.x, startYaw + deg, angles.z});
    }
    SetDir();
    if (auto* box = GetComponent<rr::BoxCollider>()) {
        // With its centre at z = 2 the box reaches from -2 to 6, mostly ahead of the car.
        box->size = {1.0f, 1.0f, 8.0f};
        box->center = {0.0f, 0.5f, 2.0f};
    }
}
