/*
 * Plays the crate's opening as three coroutines started side by side on one transform. They do not
 * fight because each drives a different property: one the rotation, one the scale, one the
 * position. Awake records the rest pose, which the scale and position coroutines measure from and
 * OnEnable restores, so a new opening needs the holder to be shown again first.
 */
#include "game/meta/AnimChest.h"

#include "engine/scene/GameObject.h"
#include "engine/timing/Waits.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "game/audio/MusicsManager.h"

namespace {

// A turn about the object's own z (or x for the lid), added to its angles at
// the moment it starts.
rr::TweenHandle Turn(rr::Transform& transform, glm::vec3 degrees, float seconds) {
    return rr::Tweens::LocalRotate(transform, degrees, seconds, rr::RotateMode::FastBeyond360).SetRelative();
}

// Takes the sound as a member pointer so that one null check serves every clip; a scene without a
// MusicsManager plays silently.
void PlayClip(void (MusicsManager::*clip)()) {
    if (MusicsManager::instance != nullptr) {
        (MusicsManager::instance->*clip)();
    }
}

} // namespace

void AnimChest::Awake() {
    if (rr::GameObject* lid = topCrate.Get()) {
        topCrateAngle = lid->GetTransform().LocalRotation();
    }
    if (rr::GameObject* body = crate.Get()) {
        const rr::Transform& transform = body->GetTransform();
        crateScale = transform.LocalScale();
        cratePos = transform.LocalPosition();
        mCrateAngle = transform.LocalRotation();
    }
}

void AnimChest::OnEnable() {
    // Must come before the pose is restored: a tween still running would write its own value over
    // it on its next step.
    KillTweens();
    if (rr::GameObject* lid = topCrate.Get()) {
        lid->GetTransform().SetLocalRotation(topCrateAngle);
    }
    if (rr::GameObject* body = crate.Get()) {
        rr::Transform& transform = body->GetTransform();
        transform.SetLocalScale(crateScale);
        transform.SetLocalPosition(cratePos);
        transform.SetLocalRotation(mCrateAngle);
    }
    if (rr::ParticleSystem* sparkle = star.Get()) {
        sparkle->Stop(true, true);
    }
}

void AnimChest::KillTweens() const {
    for (const rr::Ref<rr::GameObject>& part : {crate, topCrate}) {
        if (rr::GameObject* object = part.Get()) {
            rr::Tweens::Kill(object->GetTransform());
        }
    }
}

void AnimChest::OpenCrate() {
    // The three coroutines dereference crate without a check, so none may start without it.
    if (!crate) {
        return;
    }
    StartCoroutine(Vibrate());
    StartCoroutine(ScaleDownAndUp());
    StartCoroutine(MoveDownAndUp());
}

rr::Routine AnimChest::Vibrate() {
    rr::Transform& body = crate->GetTransform();
    // Relative steps that add up to zero: the tilt goes -15, 0, 15, 0, so each cycle ends where it
    // began. Five cycles of four 0.05 s steps fill the first second. Each step is awaited because
    // a relative turn starts from the angles it finds.
    constexpr float kSteps[] = {-kShakeDegrees, kShakeDegrees, kShakeDegrees, -kShakeDegrees};
    for (int cycle = 0; cycle < kShakeCycles; ++cycle) {
        PlayClip(&MusicsManager::PlaySlotMachine);
        for (const float degrees : kSteps) {
            co_await Turn(body, {0.0f, 0.0f, degrees}, kShakeStepSeconds).WaitForCompletion();
        }
    }
    // The pop: a twitch, the lid flung open, the sparkle.
    Turn(body, {0.0f, 0.0f, -5.0f}, kShakeStepSeconds);
    if (rr::GameObject* lid = topCrate.Get()) {
        Turn(lid->GetTransform(), {kLidDegrees, 0.0f, 0.0f}, 0.5f);
    }
    if (rr::ParticleSystem* sparkle = star.Get()) {
        sparkle->Play(true);
    }
    // Leaves the lid its half second before the body turns back the 5 degrees of the twitch.
    co_await rr::WaitForSeconds(0.5f);
    Turn(body, {0.0f, 0.0f, 5.0f}, 0.5f);
}

rr::Routine AnimChest::ScaleDownAndUp() {
    rr::Transform& body = crate->GetTransform();
    // Only the height shrinks: a rest scale of 1 goes to 0.7 in y, then pops to 1.5 on all axes.
    // It stays enlarged until OnEnable restores it.
    const glm::vec3 squashed{crateScale.x, crateScale.y - kSquash, crateScale.z};
    co_await rr::Tweens::Scale(body, squashed, 1.0f).WaitForCompletion();
    co_await rr::Tweens::Scale(body, crateScale + glm::vec3(kPop), 0.1f).WaitForCompletion();
}

rr::Routine AnimChest::MoveDownAndUp() {
    rr::Transform& body = crate->GetTransform();
    const glm::vec3 start = body.LocalPosition();
    co_await rr::Tweens::LocalMove(body, start - glm::vec3(0.0f, kSink, 0.0f), 1.0f).WaitForCompletion();
    const glm::vec3 sunk = body.LocalPosition();
    co_await rr::Tweens::LocalMove(body, sunk + glm::vec3(0.0f, kHop, 0.0f), 0.5f).WaitForCompletion();
    const glm::vec3 lifted = body.LocalPosition();
    // From a rest height of 0 the crate sinks to -0.2, rises to 1.3 and lands here. The target is
    // the recorded height, not an offset, so the landing is exact whatever the earlier legs left.
    co_await rr::Tweens::LocalMove(body, {lifted.x, cratePos.y, lifted.z}, 0.5f).WaitForCompletion();
    PlayClip(&MusicsManager::PlayPrize);
}
