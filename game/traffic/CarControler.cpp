/*
 * Runs one car of a level, from its body and effects to its drive across the board and onto the
 * road. A press stores a start point, a long enough drag sets dir and the Drag status, and
 * FixedUpdate then moves the car for as long as that status holds. Trigger contacts can take the
 * car out of Drag and start routines that reverse it, make it wait, or end the level. Pointer
 * handlers, contacts and routines all share _touchStatus, so the order of their writes matters.
 * Awake must read the car's length before it makes the body, which is chosen by it.
 */
#include "game/traffic/CarControler.h"

#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "engine/base/Random.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "game/core/HighContrast.h"
#include "game/core/MotionSettings.h"
#include "game/core/ReadabilityOptions.h"
#include "game/traffic/ArrowMesh.h"
#include "game/traffic/CarDrag.h"
#include "game/traffic/CarLengths.h"
#include "game/traffic/CheckTurnRoad.h"
#include "game/traffic/LevelHint.h"
#include "game/traffic/ManMove.h"
#include "game/traffic/ObstacleVibrate.h"
#include "game/traffic/TrafficLevel.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr glm::vec4 kRoofArrowColour{1.0f, 1.0f, 1.0f, 1.0f};

// A white arrow lying on the roof, pointing the way the nose points: the
// body shakes and turns with the car, and the arrow with it.
void AddRoofArrow(rr::GameObject& body) {
    // Built on the first call and shared by all later arrows; the mesh is const, so no car can
    // alter another's.
    static const auto mesh =
        std::make_shared<const rr::MeshData>(ArrowMesh::Build(1.0f, 0.55f, kRoofArrowColour));
    rr::GameObject& arrow = body.GetScene().CreateGameObject("RoofArrow", &body.GetTransform());
    // The extra 0.02 keeps the flat arrow just above roof height instead of level with it.
    arrow.GetTransform().SetLocalPosition({0.0f, CarLengths::kHeight + 0.02f, -0.5f});
    rr::MeshRenderer& renderer = arrow.AddComponent<rr::MeshRenderer>(mesh, rr::Material{.unlit = true});
    renderer.castShadows = false;
}

std::string Angles3(glm::vec3 angles) {
    return "(" + std::to_string(angles.x) + ", " + std::to_string(angles.y) + ", " +
           std::to_string(angles.z) + ")";
}

// The body's trail sits this far behind the car's centre, by length class.
float TrailOffset(int size) {
    // Negative because local z grows towards the nose. Callers multiply by dir: a short car gets
    // -0.85 driving forward and +0.85 in reverse. An unrecognised length keeps the effect at the
    // centre.
    switch (size) {
    case 0:
        return -0.85f;
    case 1:
        return -1.1f;
    case 2:
        return -1.5f;
    default:
        return 0.0f;
    }
}

// Does nothing when there is no such child, so the first dressing and a later re-dressing take the
// same path.
void RemoveChild(rr::Transform& parent, std::string_view name) {
    if (rr::Transform* old = parent.Find(name)) {
        old->GetGameObject().GetScene().Destroy(old->GetGameObject());
    }
}

} // namespace

void CarControler::Awake() {
    // Read once and kept, because RotateCar later resizes the same trigger box that the length is
    // read from.
    size = SizeCar();
    isTurnRoad = {0, 0, 0, 0};
    cam = rr::Camera::Main();
    if (cam) {
        cameraZDist = cam->WorldToScreenPoint(GetTransform().Position()).z;
    }
    _touchStatus = TouchStatus::None;
    InitCar();
    InitTrail();
    isAddCoin = false;
    priority = false;
    rb = GetComponent<rr::Rigidbody>();
    _vibrateDirection = VibrateDirection::None;
    isWait = false;
}

void CarControler::Start() {
    CreateCoin();
    CreateBump();
}

int CarControler::SizeCar() const {
    const auto* box = GetComponent<rr::BoxCollider>();
    if (box == nullptr) {
        return -1;
    }
    for (int lengthClass = 0; lengthClass < static_cast<int>(CarLengths::kLengths.size()); ++lengthClass) {
        if (CarLengths::SameSize(box->size, CarLengths::Trigger(lengthClass))) {
            return lengthClass;
        }
    }
    return -1;
}

void CarControler::InitCar() {
    rr::Transform& transform = GetTransform();
    // The old body goes before the checks below, so an unknown length or a missing model leaves no
    // body at all rather than the previous one.
    RemoveChild(transform, "Body");
    rr::Template model;
    switch (size) {
    case 0:
        model = TrafficLevel::ShortCar();
        break;
    case 1:
        model = TrafficLevel::MediumCar();
        break;
    case 2:
        model = TrafficLevel::LongCar();
        break;
    default:
        rr::Log::Warning("CarControler: car " + GetGameObject().Path() +
                         " has a trigger of no known length; it gets no body");
        return;
    }
    const rr::Template body = model.IsValid() ? model.Child("Body") : rr::Template();
    if (!body.IsValid()) {
        rr::Log::Warning("CarControler: no car model with a \"Body\" for " + GetGameObject().Path());
        return;
    }
    rr::GameObject& made =
        GetGameObject().GetScene().Instantiate(body, &transform, transform.Position(), transform.Rotation());
    // The next InitCar looks for the body to replace under this exact name, whatever the template
    // calls it.
    made.SetName("Body");
    curBody = made;
    if (ReadabilityOptions::highContrast) {
        HighContrast::RepaintCar(made, transform.SiblingIndex());
    }
    if (ReadabilityOptions::roofArrows) {
        AddRoofArrow(made);
    }
}

void CarControler::InitTrail() {
    rr::Transform& transform = GetTransform();
    RemoveChild(transform, "Trail");
    const rr::Template model = TrafficLevel::Trail();
    if (!model.IsValid()) {
        rr::Log::Warning("CarControler: no trail template for " + GetGameObject().Path());
        return;
    }
    rr::GameObject& made =
        GetGameObject().GetScene().Instantiate(model, &transform, transform.Position(), transform.Rotation());
    made.SetName("Trail");
    const auto systems = made.GetComponentsInChildren<rr::ParticleSystem>(true);
    // Without a particle system the reference stays null; the trail methods test for that, and the
    // car still drives.
    trail = systems.empty() ? nullptr : systems.front();
}

void CarControler::CreateCoin() {
    const rr::Template model = TrafficLevel::Coin();
    if (!model.IsValid()) {
        rr::Log::Warning("CarControler: no coin effect template for " + GetGameObject().Path());
        return;
    }
    rr::Transform& transform = GetTransform();
    rr::GameObject& made = GetGameObject().GetScene().Instantiate(model, &transform, transform.Position(),
                                                                  model.Root().localRotation);
    made.SetName("ParticleCoin");
    coin = made;
}

void CarControler::CreateBump() {
    const rr::Template model = TrafficLevel::Bump();
    if (!model.IsValid()) {
        return; // a bare catalogue: bumps stay silent to the eye
    }
    rr::Transform& transform = GetTransform();
    rr::GameObject& made =
        GetGameObject().GetScene().Instantiate(model, &transform, transform.Position(), transform.Rotation());
    made.SetName("ParticleBump");
    bump = made.GetComponent<rr::ParticleSystem>();
}

// Negating the trail offset gives the leading end: a short car puffs at +0.85 when driving forward
// and at -0.85, its rear, when reversing.
void CarControler::PlayBump() {
    if (!bump) {
        return;
    }
    // The trail sits behind the car; the nose is as far ahead.
    bump->GetTransform().SetLocalPosition({0.0f, 0.0f, -TrailOffset(size) * static_cast<float>(dir)});
    bump->Play();
}

void CarControler::PlayCoin() {
    if (!coin) {
        return;
    }
    const auto systems = coin->GetComponentsInChildren<rr::ParticleSystem>(true);
    if (!systems.empty()) {
        systems.front()->Play();
    }
}

void CarControler::AddCarCoin() {
    if (isAddCoin) {
        return;
    }
    TrafficLevel::AddCarCoin(rr::Random::Range(2, 5));
    isAddCoin = true;
}

glm::vec3 CarControler::PointerOnGround() const {
    return CarDrag::PointerOnGround(*this, cam.Get(), cameraZDist, "CarControler");
}

void CarControler::OnPointerDown() {
    // The notice does not end the press; the code below still runs and can arm the car.
    if (!rr::NetworkReachability::IsReachable()) {
        rr::Log::Info("Error. Check internet connection!");
        TrafficLevel::OpenCheckInternet();
    }
    if (_touchStatus == TouchStatus::Enter || _touchStatus == TouchStatus::Drag) {
        return;
    }
    if (_touchStatus == TouchStatus::Exit) {
        _touchStatus = TouchStatus::None;
    }
    // OnPointerDrag measures from this point. A press ignored above leaves the earlier point in
    // place.
    startPos = PointerOnGround();
}

void CarControler::OnPointerDrag() {
    if (_touchStatus != TouchStatus::None || !TrafficLevel::IsPlay()) {
        return;
    }
    rr::Log::Info("Drag");
    curPos = PointerOnGround();
    dist = curPos - startPos;
    // Written as a negated test so that a length that is not a number also returns; exactly 0.5
    // does not launch either.
    if (!(glm::length(dist) > 0.5f)) {
        return;
    }
    if (!IsPlayTrail()) {
        PlayTrail();
    }
    _touchStatus = TouchStatus::Drag;
    // Chosen once per launch. Further drag events return at the top while the status is Drag, so
    // the pointer cannot steer a moving car.
    dir = CarDrag::Direction(dist, GetTransform().LocalEulerAngles().y);
    // Each launch by drag costs a move, also after a bump. A car that resumes from a wait gets
    // Drag from WaitForCar and spends none.
    TrafficLevel::SpendMove();
    TrafficLevel::StopTutor();
    LevelHint::Dismiss();
}

void CarControler::OnPointerUp() {
    // A release frees a car held after a bump, but not one that has yielded: there WaitForCar is
    // to end the hold, and an early None would let a drag launch the car during the wait.
    if (!isWait && _touchStatus != TouchStatus::Drag) {
        _touchStatus = TouchStatus::None;
    }
}

void CarControler::FixedUpdate() {
    // A lost level halts the car here even if its status is still Drag.
    if (!TrafficLevel::IsLose() && _touchStatus == TouchStatus::Drag) {
        // Repeated on each step because RotateCar can flip dir from -1 to +1 while the car drives,
        // and the trail must then change ends.
        SetPosTrail();
        if (!IsPlayTrail()) {
            PlayTrail();
        }
        // At speed 12, a time step of 0.02 s, dir +1 and a scale of 1, the car advances 0.24
        // units.
        const float step = speed * static_cast<float>(dir) * rr::Time::DeltaTime() * TrafficLevel::ScaleX();
        GetTransform().Translate({0.0f, 0.0f, step}, rr::Space::Self);
    } else if (IsPlayTrail()) {
        StopTrail();
    }
}

void CarControler::SetPosTrail() {
    if (!trail) {
        return;
    }
    rr::Transform& transform = trail->GetTransform();
    glm::vec3 local = transform.LocalPosition();
    local.z = TrailOffset(size) * static_cast<float>(dir);
    transform.SetLocalPosition(local);
}

void CarControler::PlayTrail() {
    if (trail) {
        trail->Play(true);
    }
}

void CarControler::StopTrail() {
    if (trail) {
        trail->Stop(true, true);
    }
}

bool CarControler::IsPlayTrail() const {
    return trail && trail->IsPlaying();
}

rr::Routine CarControler::MoveBackward() {
    // The minus sign reverses the motion relative to dir. Speed 12 gives -1.2; with 0.02 s steps
    // the loop runs 13 times, to 0.26 s, and backs the car by about 0.31 units.
    const float newSpeed = speed / -10.0f;
    float moveTime = 0.0f;
    while (moveTime < 0.25f) {
        // A pointer release or the contact code may set None while the car still backs up. This
        // puts Enter back, so a drag cannot launch the car for the rest of the reverse. Drag is
        // left alone.
        if (_touchStatus == TouchStatus::None) {
            _touchStatus = TouchStatus::Enter;
        }
        const float step = rr::Time::DeltaTime();
        moveTime += step;
        GetTransform().Translate({0.0f, 0.0f, step * newSpeed * static_cast<float>(dir)}, rr::Space::Self);
        co_await rr::WaitForFixedUpdate();
    }
}

rr::Routine CarControler::MoveBackward1() {
    TrafficLevel::PlayHorn();
    // Awaited rather than started, so that Exit is written only after the last reverse step;
    // written earlier, it would let a press re-arm the car while it is still backing up.
    co_await MoveBackward();
    _touchStatus = TouchStatus::Exit;
}

rr::Routine CarControler::WaitForCar() {
    isWait = true;
    // The random length lets cars that yielded together set off at different moments.
    co_await rr::WaitForSeconds(rr::Random::Range(0.5f, 1.0f));
    _touchStatus = TouchStatus::Drag;
}

void CarControler::WaitAndGo() {
    StartCoroutine(WaitForCar());
}

// Both routines start together. The shortest wait, 0.5 s, outlasts the 0.25 s reverse, so the car
// has stopped backing up before Drag returns.
void CarControler::Yield() {
    _touchStatus = TouchStatus::Enter;
    StartCoroutine(MoveBackward());
    StartCoroutine(WaitForCar());
}

void CarControler::OnTriggerEnter(rr::Collider& other) {
    rr::GameObject& object = other.GetGameObject();
    if (object.CompareTag("Car")) {
        // Only a driving car without right of way reacts. A parked car that is hit stays as it is,
        // and a car on the road leaves the reaction to the other one.
        if (_touchStatus != TouchStatus::Drag || priority) {
            return;
        }
        if (!CarDrag::HasPriority(object)) {
            // Set before the reverse starts, so that the drive step no longer pushes the car
            // forward against it.
            _touchStatus = TouchStatus::Enter;
            PlayBump();
            StartCoroutine(MoveBackward1());
            if (!rr::Pointer::IsHeld()) {
                const auto* otherCar = object.GetComponent<CarControler>();
                if (otherCar != nullptr && (otherCar->_touchStatus == TouchStatus::Enter ||
                                            otherCar->_touchStatus == TouchStatus::Drag)) {
                    rr::Log::Info("Init");
                }
                // With no pointer held, no release will come to clear Enter. The running reverse
                // sets Enter again on its next pass and finally leaves Exit.
                _touchStatus = TouchStatus::None;
            }
            TrafficLevel::CountCarBump(TrafficLevel::Counted::BoardAndDaily);
        } else {
            Yield();
        }
    } else if (object.CompareTag("Obstacle")) {
        // A car that has begun its turn onto the road ignores obstacles from then on.
        if (isTurn) {
            return;
        }
        _touchStatus = TouchStatus::Enter;
        PlayBump();
        // Must come before the new reverse starts, or it would stop that too. It also cancels a
        // pending WaitForCar, which would otherwise set Drag and send the car back into the
        // obstacle.
        StopAllCoroutines();
        StartCoroutine(MoveBackward1());
        rr::Log::Info(Angles3(object.GetTransform().LocalEulerAngles()));
        if (auto* obstacle = object.GetComponent<ObstacleVibrate>()) {
            obstacle->AnimObs();
        }
        if (!rr::Pointer::IsHeld()) {
            _touchStatus = TouchStatus::None;
        }
        TrafficLevel::CountObstacleBump();
    } else if (object.CompareTag("Man")) {
        if (_touchStatus != TouchStatus::Drag || isTurn) {
            return;
        }
        const auto* man = object.GetComponent<ManMove>();
        // A pedestrian who has stopped is not run over; contact with one has no effect.
        if (man != nullptr && man->IsStop()) {
            return;
        }
        HitPeople(object);
    } else if (object.CompareTag("Turn")) {
        const auto* zone = object.GetComponent<CheckTurnRoad>();
        // The car holds back while the zone reports a car, unless it already has right of way.
        if (!priority && zone != nullptr && zone->isCar) {
            Yield();
        }
    }
}

void CarControler::HitPeople(rr::GameObject& man) {
    _touchStatus = TouchStatus::Enter;
    TrafficLevel::PlayLose();
    TrafficLevel::Lose();
    if (rb) {
        // A kinematic body does not respond to forces, so this must precede both the explosion and
        // the spin that Crash sets.
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->AddExplosionForce(300.0f, man.GetTransform().Position(), 2.0f, 50.0f, rr::ForceMode::Force);
    }
    Crash(man);
    TrafficLevel::CountHitPeople();
    TrafficLevel::OpenLoseGame();
}

void CarControler::Crash(const rr::GameObject& man) {
    const glm::vec3 at = man.GetTransform().Position();
    const rr::Template model = TrafficLevel::Crash();
    if (model.IsValid()) {
        // Made without a parent, so the effect stays where the pedestrian was while the car
        // tumbles away.
        GetGameObject().GetScene().Instantiate(model, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    glm::vec3 away = GetTransform().Position() - at;
    away.y = 0.0f;
    // With both at nearly the same spot there is no direction to normalise, and the division would
    // yield invalid numbers.
    if (rb && glm::dot(away, away) > 1e-6f) {
        // Head over heels away from the pedestrian, as a toy flicked by a finger.
        constexpr float kTumble = 6.0f; // radians per second
        // Up crossed with the direction away is a level axis that tips the roof away from the
        // pedestrian: for away = (0, 0, 1) the axis is (1, 0, 0).
        rb->SetAngularVelocity(glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), away)) * kTumble);
    }
}

void CarControler::CarVibrate(VibrateDirection vDir) {
    StartCoroutine(carVibrate(vDir));
}

rr::Routine CarControler::carVibrate(VibrateDirection vDir) {
    if (isVibarte) {
        co_return;
    }
    isVibarte = true;
    glm::vec3 tilt{0.0f};
    switch (vDir) {
    case VibrateDirection::Right:
        tilt = {0.0f, 0.0f, -10.0f};
        break;
    case VibrateDirection::Left:
        tilt = {0.0f, 0.0f, 10.0f};
        break;
    case VibrateDirection::Front:
        tilt = {10.0f, 0.0f, 0.0f};
        break;
    case VibrateDirection::Back:
        tilt = {-10.0f, 0.0f, 0.0f};
        break;
    case VibrateDirection::None:
        break;
    }
    if (vDir != VibrateDirection::None) {
        // Tilts one way and then back by the same amount: Left takes z from 0 to 10 and back to 0.
        // Only the body turns, so the trigger and the driving direction stay put.
        for (const glm::vec3 offset : {tilt, -tilt}) {
            // Tested before each half, since the body can be replaced or lost during a wait.
            if (!curBody) {
                break;
            }
            // Reduced motion keeps the 0.1 s per half but leaves the body still, so the sequence
            // lasts as long either way.
            if (MotionSettings::reduced) {
                co_await rr::WaitForSeconds(0.1f);
                continue;
            }
            rr::Transform& body = curBody->GetTransform();
            co_await rr::Tweens::LocalRotate(body, body.LocalEulerAngles() + offset, 0.1f)
                .SetEase(rr::Ease::OutQuad)
                .WaitForCompletion();
        }
        isVibarte = false;
    }
    co_await rr::WaitForSeconds(0.1f);
    _vibrateDirection = VibrateDirection::None;
}

void CarControler::TurnAround() {
    if (isTurn) {
        return;
    }
    isTurn = true;
    priority = true;
    // A car at yaw 0 driving forward ends at yaw 90. One backing out travels towards 180 and ends
    // at yaw 270, then drives forward, so in both cases its path bends clockwise by 90 degrees.
    StartCoroutine(RotateCar(dir == -1 ? -90.0f : 90.0f));
}

rr::Routine CarControler::RotateCar(float deg) {
    // The routine may belong to a road piece, so it checks after every wait
    // that the car is still there.
    const rr::Ref<CarControler> self(this);
    float curDeg = 0.0f;
    // The number of physics steps in 0.2 s, fixed at the start and not always whole.
    const float T = 0.2f / rr::Time::DeltaTime();
    // What is left after the whole steps. For 90 degrees and 0.03 s steps, T is 6.67 and a step
    // 13.5 degrees; six steps make 81, so remain is 9.
    const float remain = deg - (deg / T) * std::trunc(T);
    // Gives 8 at 60 frames per second and about 5.7 at 30.
    speed = SLOW_SPEED * std::sqrt(TrafficLevel::TargetFrameRate() / 60.0f);
    if (dir == -1) {
        isTurnRoad[3] = 1;
    }
    if (_touchStatus != TouchStatus::Drag) {
        // The condition also holds once the car is gone; otherwise the wait would never end.
        co_await rr::WaitUntil([self] { return !self || self->_touchStatus == TouchStatus::Drag; });
        if (!self) {
            co_return;
        }
    }
    turning.push(true);
    const float whole = std::fabs(deg);
    while (curDeg < whole) {
        curDeg += whole / T;
        GetTransform().Rotate({0.0f, 1.0f, 0.0f}, deg / T, rr::Space::World);
        co_await rr::WaitForFixedUpdate();
        if (!self) {
            co_return;
        }
    }
    // A fractional T overshoots by part of a step. In the example, seven steps make 94.5, and 9 -
    // 13.5 = -4.5 brings the car back to 90. With negative deg the signs mirror.
    if (curDeg > whole) {
        rr::Log::Info("RotateCar: " + std::to_string(curDeg) + " past " + std::to_string(whole) +
                      ", back by " + std::to_string(remain - deg / T));
        GetTransform().Rotate({0.0f, 1.0f, 0.0f}, remain - deg / T, rr::Space::World);
    }
    if (auto* box = GetComponent<rr::BoxCollider>()) {
        // The box now spans z from -2 to 6, so the car meets others well ahead of its nose.
        box->size = {0.9f, 1.0f, 8.0f};
        box->center = {0.0f, 0.5f, 2.0f};
    }
    // A car that backed onto the road drives on forwards, so dir flips only after the turn is
    // complete.
    if (dir == -1) {
        isTurnRoad[3] = 0;
        dir = 1;
    }
    co_await rr::WaitForSeconds(0.1f);
    if (!self) {
        co_return;
    }
    // Turns can overlap. The first to finish finds two entries and leaves the car slow; the last
    // finds only its own and restores the speed.
    if (turning.size() < 2) {
        speed = DEFAULT_SPEED;
    }
    turning.pop();
}

void CarControler::SetIsOut(bool _isOut) {
    isOut = _isOut;
    // Passing false later clears the flag but does not stop a countdown already running.
    if (isOut) {
        StartCoroutine(DestroyCar());
    }
}

rr::Routine CarControler::DestroyCar() {
    co_await rr::WaitForSeconds(10.0f);
    GetGameObject().GetScene().Destroy(GetGameObject());
}
