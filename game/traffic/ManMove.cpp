/*
 * Walks a pedestrian through its list of legs and keeps its animation in step. moveRoutine()
 * starts one leg at a time and waits until that leg puts `_moveState` back to Stay; the leg
 * itself, MoveDir(), moves the pedestrian and starts RotateMe() beside it. SetStop() and SetEnd()
 * only change the state and switch the animation off, and the running leg polls that state to hold
 * or finish. Init() supplies `anim`; without a model the legs still run.
 */
#include "game/traffic/ManMove.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "game/traffic/ClipAnimator.h"
#include "game/traffic/TrafficLevel.h"

#include <cmath>
#include <string>

void ManMove::OnEnable() {
    startPos = GetTransform().LocalPosition();
    speed = 3.0f;
    Init();
    SetAnimEnabled(true);
}

void ManMove::Update() {
    if (anim && !anim->Enabled() && !IsEnd()) {
        anim->Rest(rr::Time::DeltaTime());
    }
}

// The old body goes first, so when no model is found the pedestrian is left without one and `anim`
// is empty, which the animation calls here check for.
void ManMove::Init() {
    rr::Transform& transform = GetTransform();
    if (rr::Transform* old = transform.Find("Body")) {
        GetGameObject().GetScene().Destroy(old->GetGameObject());
    }
    const rr::Template model = TrafficLevel::Man();
    const rr::Template body = model.IsValid() ? model.Child("Body") : rr::Template();
    if (!body.IsValid()) {
        rr::Log::Warning("ManMove: no pedestrian model with a \"Body\" for " + GetGameObject().Path());
        anim.Reset();
        return;
    }
    rr::GameObject& made =
        GetGameObject().GetScene().Instantiate(body, &transform, transform.Position(), transform.Rotation());
    // The next Init() finds the body to replace by this name.
    made.SetName("Body");
    rr::Transform* animNode = made.GetTransform().Find("Anim");
    if (animNode == nullptr) {
        rr::Log::Warning("ManMove: pedestrian body of " + GetGameObject().Path() + " has no \"Anim\" child");
        anim.Reset();
        return;
    }
    auto* animator = animNode->GetGameObject().GetComponent<ClipAnimator>();
    anim = animator != nullptr ? animator : &animNode->GetGameObject().AddComponent<ClipAnimator>();
}

void ManMove::SetAnimEnabled(bool enabled) {
    if (anim) {
        anim->SetEnabled(enabled);
    }
}

// An empty State() means that this body has not played its walk yet; otherwise enabling is enough
// and the clip is not started again.
void ManMove::Walk() {
    if (anim && anim->State().empty()) {
        AnimWalk();
    } else {
        SetAnimEnabled(true);
    }
}

void ManMove::AnimWalk() {
    SetAnimEnabled(true);
    if (anim) {
        anim->Play("AnimMan" + std::to_string(TrafficLevel::CurrentMan()), 0.0f);
    }
}

void ManMove::MoveRoutine() {
    StartCoroutine(moveRoutine());
}

rr::Routine ManMove::moveRoutine() {
    while (true) {
        if (IsEnd() || routines.empty()) {
            co_return;
        }
        bool waited = false;
        // The loop over `routines` stays open across the waits, so the list must not change while
        // a walk runs. A distance of -2 becomes a length of 2 in reverse.
        for (const Routine& leg : routines) {
            if (leg.moveX) {
                MoveX(std::fabs(leg.distance), leg.distance <= 0.0f);
            } else if (leg.moveZ) {
                MoveZ(std::fabs(leg.distance), leg.distance <= 0.0f);
            }
            // A leg of length 0 never leaves Stay, so it is passed without a wait.
            if (!IsStay()) {
                co_await rr::WaitUntil([this] { return IsStay(); });
                waited = true;
            }
        }
        // A beat of only empty legs stands still rather than spin in one frame.
        if (!waited) {
            co_await rr::NextFrame();
        }
    }
}

void ManMove::MoveX(float dist, bool isReverse) {
    StartCoroutine(MoveDirX(dist, isReverse));
}

void ManMove::MoveZ(float dist, bool isReverse) {
    StartCoroutine(MoveDirZ(dist, isReverse));
}

rr::Routine ManMove::MoveDirX(float dist, bool isReverse) {
    return MoveDir(0, dist, isReverse);
}

rr::Routine ManMove::MoveDirZ(float dist, bool isReverse) {
    return MoveDir(2, dist, isReverse);
}

rr::Routine ManMove::MoveDir(int axis, float dist, bool isReverse) {
    rr::Transform& transform = GetTransform();
    // Yaw that faces the leg: 90 for +x, -90 for -x, 0 for +z, 180 for -z. From a yaw of 270 to 0
    // the difference is -270, which becomes a turn of +90, the short way round.
    const float target = axis == 0 ? (isReverse ? -90.0f : 90.0f) : (isReverse ? 180.0f : 0.0f);
    float angle = target - transform.LocalEulerAngles().y;
    if (angle < -180.0f) {
        angle += 360.0f;
    }
    StartCoroutine(RotateMe(angle));

    const glm::vec3 legStart = transform.LocalPosition();
    const float sign = isReverse ? -1.0f : 1.0f;
    float walked = 0.0f;
    float clock = 0.0f;
    while (walked < dist && !IsEnd()) {
        clock += rr::Time::DeltaTime();
        if (IsStay()) {
            _moveState = MoveState::Move;
            Walk();
        }
        // A held pedestrian keeps its place and its burst clock.
        while (IsStop()) {
            co_await rr::WaitForFixedUpdate();
        }
        walked = glm::distance(legStart, transform.LocalPosition());
        if (clock >= 0.5f) {
            SetAnimEnabled(false);
            co_await rr::WaitForSeconds(0.5f);
            if (!IsEnd()) {
                AnimWalk();
            }
            clock = 0.0f;
        }
        glm::vec3 position = transform.LocalPosition();
        // An overshoot is seen one pass late: with `dist` 1, a step from 0.98 to 1.04 is measured
        // on the next pass, pulled back to exactly 1, and the loop then ends.
        if (walked > dist) {
            position[axis] = legStart[axis] + sign * dist;
        } else {
            position[axis] += sign * speed * rr::Time::DeltaTime();
        }
        transform.SetLocalPosition(position);
        co_await rr::WaitForFixedUpdate();
    }
    // Only a leg still in Move hands back Stay, so an End set during the leg remains in force.
    if (IsMove()) {
        _moveState = MoveState::Stay;
        SetAnimEnabled(false);
    }
}

rr::Routine ManMove::RotateMe(float deg) {
    rr::Transform& transform = GetTransform();
    const float startYaw = transform.LocalEulerAngles().y;
    float turned = 0.0f;
    // Number of steps in the turn, fixed at the start. With a frame time of 0.02 s it is 7.5, so
    // 90 degrees go in steps of 12; the eighth reaches 96 and the yaw is then set to the exact
    // end.
    const float T = 0.15f / rr::Time::DeltaTime();
    SetAnimEnabled(false);
    const float whole = std::fabs(deg);
    while (turned < whole) {
        turned += whole / T;
        transform.Rotate({0.0f, 1.0f, 0.0f}, deg / T, rr::Space::World);
        co_await rr::WaitForFixedUpdate();
    }
    if (turned > whole) {
        const glm::vec3 angles = transform.LocalEulerAngles();
        transform.SetLocalEulerAngles({angles.x, startYaw + deg, angles.z});
    }
}

void ManMove::SetMove() {
    _moveState = MoveState::Move;
    Walk();
}

void ManMove::SetStay() {
    _moveState = MoveState::Stay;
    SetAnimEnabled(false);
}

void ManMove::SetStop() {
    _moveState = MoveState::Stop;
    SetAnimEnabled(false);
}

void ManMove::SetEnd() {
    _moveState = MoveState::End;
    SetAnimEnabled(false);
}
