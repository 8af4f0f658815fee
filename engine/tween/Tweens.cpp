/*
 * Makes tweens by pairing a target with a driver and adding both to the current TweenManager.
 * Positions, scales and plain values go through To with a getter and a setter, while rotations use
 * their own driver, which captures a start attitude and a change, then rebuilds the rotation from
 * them in each Apply. Adding a tween needs an installed manager; Kill copes without one.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Angles.h"
#include "engine/scene/Transform.h"

#include <cassert>

namespace rr::Tweens {
namespace {

// Angles read back a hair below 360 count as a hair below 0, so that a full
// turn "to 360" from an attitude that reads 359.9999 still turns once, the
// same as from one that reads 0.0001.
constexpr float kFullTurnSnap = 1e-3f;

// With the 1e-3 margin, 359.9995 becomes -0.0005, so a FastBeyond360 turn to 360 changes by
// 360.0005 degrees rather than by 0.0005.
glm::vec3 StartAngles(glm::quat rotation) {
    glm::vec3 angles = Angles::QuatToEuler(rotation);
    for (int axis = 0; axis < 3; ++axis) {
        if (angles[axis] > 360.0f - kFullTurnSnap) {
            angles[axis] -= 360.0f;
        }
    }
    return angles;
}

// Rotation tweens interpolate Euler angles from the angles read back at the
// start, so that "current angles + 10°" and full turns mean what they say;
// LocalAxisAdd composes a growing turn onto the start rotation instead.
class RotationDriver final : public TweenDriver {
public:
    RotationDriver(Transform& transform, glm::vec3 value, RotateMode mode, Space space)
        : mTransform(transform), mValue(value), mMode(mode), mSpace(space) {}

    // Must run before Apply, which reads the start and the change stored here.
    void Capture(bool relative) override {
        mStartRotation = mSpace == Space::World ? mTransform.Rotation() : mTransform.LocalRotation();
        mStartAngles = StartAngles(mStartRotation);
        switch (mMode) {
        case RotateMode::Fast:
            // From 350 to 10 the raw difference is -340, which Wrap180 turns into 20, so the turn
            // passes 0. A relative 270 stays a turn of 270.
            mChange = relative ? mValue
                               : glm::vec3(Angles::Wrap180(mValue.x - mStartAngles.x),
                                           Angles::Wrap180(mValue.y - mStartAngles.y),
                                           Angles::Wrap180(mValue.z - mStartAngles.z));
            break;
        case RotateMode::FastBeyond360:
            mChange = relative ? mValue : mValue - mStartAngles;
            break;
        case RotateMode::LocalAxisAdd:
            // The relative flag plays no part here, as the value is a turn to add in either case.
            mChange = mValue;
            break;
        }
    }

    void Apply(float eased) override {
        // Works from the captured start, not the current rotation, so rounding errors do not build
        // up from update to update. The angles are scaled before conversion: a change of 720 at
        // eased 0.25 is a turn of 180, so whole turns survive. Multiplying on the right keeps
        // LocalAxisAdd in the object's own axes.
        const glm::quat rotation = mMode == RotateMode::LocalAxisAdd
                                       ? mStartRotation * Angles::EulerToQuat(mChange * eased)
                                       : Angles::EulerToQuat(mStartAngles + mChange * eased);
        if (mSpace == Space::World) {
            mTransform.SetRotation(rotation);
        } else {
            mTransform.SetLocalRotation(rotation);
        }
    }

private:
    // A plain reference: the driver must not run once the transform is gone, which the target's
    // anchor, its GameObject, takes care of.
    Transform& mTransform;
    glm::vec3 mValue;
    RotateMode mMode;
    Space mSpace;
    glm::quat mStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mStartAngles{0.0f};
    glm::vec3 mChange{0.0f};
};

TweenHandle Rotation(Transform& transform, glm::vec3 eulerEnd, float duration, RotateMode mode, Space space) {
    return detail::Manager().Add(transform, duration,
                                 std::make_unique<RotationDriver>(transform, eulerEnd, mode, space));
}

} // namespace

namespace detail {
TweenManager& Manager() {
    TweenManager* manager = TweenManager::Current();
    assert(manager != nullptr &&
           "No TweenManager installed: the frame loop (or the test) calls TweenManager::SetCurrent");
    return *manager;
}
} // namespace detail

int Kill(TweenTarget target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager != nullptr ? manager->Kill(target, complete) : 0;
}

TweenHandle Move(Transform& transform, glm::vec3 end, float duration) {
    // The lambdas copy this pointer, which stays good for as long as the anchor lives.
    Transform* t = &transform;
    return To<glm::vec3>(
        transform, [t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration);
}

TweenHandle LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>(
        transform, [t] { return t->LocalPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end,
        duration);
}

TweenHandle Scale(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>(
        transform, [t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration);
}

TweenHandle Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerEnd, float duration, RotateMode mode) {
    return Rotation(transform, eulerEnd, duration, mode, Space::Self);
}

TweenHandle Rotate(Transform& transform, glm::vec3 eulerEnd, float duration, RotateMode mode) {
    return Rotation(transform, eulerEnd, duration, mode, Space::World);
}

TweenHandle Float(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                  float end, float duration) {
    return To<float>(target, std::move(getter), std::move(setter), end, duration);
}

TweenHandle Vector3(TweenTarget target, std::function<glm::vec3()> getter,
                    std::function<void(glm::vec3)> setter, glm::vec3 end, float duration) {
    return To<glm::vec3>(target, std::move(getter), std::move(setter), end, duration);
}

} // namespace rr::Tweens
