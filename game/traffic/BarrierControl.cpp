/*
 * Opens the barrier for arriving cars and reports their departure to TrafficLevel. A car entering
 * the trigger starts OpenBarrier, which plays the clip, holds for 1.5 seconds and plays the
 * closing part. timeOpen is shared by the trigger and that routine: zero lets a car start a cycle,
 * and other values mean a count is running.
 */
#include "game/traffic/BarrierControl.h"

#include "engine/physics/Collider.h"
#include "engine/timing/Time.h"
#include "engine/timing/Waits.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarLengths.h"
#include "game/traffic/ClipAnimator.h"
#include "game/traffic/TrafficLevel.h"

void BarrierControl::Awake() {
    timeOpen = 0.0f;
    auto found = GetGameObject().GetComponentsInChildren<ClipAnimator>(true);
    ClipAnimator* animator = found.empty() ? &GetGameObject().AddComponent<ClipAnimator>() : found.front();
    animator->loop = false;
    // An enabled animator means a clip is playing, which OpenBarrier waits out, so it starts
    // disabled.
    animator->SetEnabled(false);
    barrierAnim = animator;
}

void BarrierControl::OnTriggerEnter(rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Car")) {
        return;
    }
    auto* car = other.GetGameObject().GetComponent<CarControler>();
    if (car == nullptr) {
        return;
    }
    if (timeOpen == 0.0f) {
        StartCoroutine(OpenBarrier());
    }
    // Restarts a running count: a car entering at 1.0 gives the barrier another full 1.5 seconds.
    timeOpen = 0.0f;
    // isOut makes each car count once, even if it enters the trigger again.
    if (car->isOut) {
        return;
    }
    car->SetIsOut(true);
    TrafficLevel::CarOut();
    if (car->GetSizeCar() == CarLengths::kLongClass) {
        TrafficLevel::CountFreeLongCar();
    }
}

void BarrierControl::OnTriggerExit(rr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Car")) {
        return;
    }
    const auto* car = other.GetGameObject().GetComponent<CarControler>();
    if (car != nullptr && car->isTurnRoad[2] == 1) {
        TrafficLevel::SetCarCount(false);
        TrafficLevel::StopCarMove();
    }
}

rr::Routine BarrierControl::OpenBarrier() {
    // A wait whose condition already holds takes no time, so the count
    // starts in the step the car arrived.
    if (barrierAnim && barrierAnim->Enabled()) {
        co_await rr::WaitWhile([anim = barrierAnim] { return anim && anim->Enabled(); });
    }
    StartCoroutine(PlayBarrier(0.0f));
    while (timeOpen < 1.5f) {
        timeOpen += rr::Time::DeltaTime();
        co_await rr::WaitForFixedUpdate();
    }
    StartCoroutine(PlayBarrier(0.5f));
    // Back to zero so the next car starts a new cycle.
    timeOpen = 0.0f;
}

rr::Routine BarrierControl::PlayBarrier(float normalisedTime) {
    if (!barrierAnim) {
        co_return;
    }
    barrierAnim->SetEnabled(true);
    barrierAnim->Play("animBarrie", normalisedTime);
    co_await rr::WaitForSeconds(0.5f);
    // The animator is tested again because it may have gone during the wait.
    if (barrierAnim) {
        barrierAnim->SetEnabled(false);
    }
}
