#pragma once

#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTarget.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>
#include <utility>

namespace rr {

class Transform;

// How a rotation tween turns, from its start angles (read back at its first
// played update in [0, 360), a hair below 360 counting as a hair below 0) to
// its value:
//   Fast           each axis takes the short way, at most 180° (350 → 10 passes 0);
//   FastBeyond360  the full difference, unwrapped (0 → 360 about z is one whole turn);
//   LocalAxisAdd   the value is a turn to add, in the object's own axes.
// Relative Fast and FastBeyond360 turns add the value as given, unwrapped.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

// Makers: each adds a tween to TweenManager::Current() (asserting one is
// installed) and returns its handle for set-up. A transform's tweens have the
// transform as target (its GameObject as anchor): Kill(transform) stops them.
// Durations are game seconds per pass. Callable any time, tween callbacks
// included; the tween is first updated by the next TweenManager::Update.
namespace Tweens {

// World position.
TweenHandle Move(Transform& transform, glm::vec3 end, float duration);
// Local position.
TweenHandle LocalMove(Transform& transform, glm::vec3 end, float duration);
// Local scale.
TweenHandle Scale(Transform& transform, glm::vec3 end, float duration);
TweenHandle Scale(Transform& transform, float end, float duration);
// Local rotation to Euler degrees (z, then x, then y, as Transform applies them).
TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerEnd, float duration,
                        RotateMode mode = RotateMode::Fast);
// World rotation to Euler degrees; LocalAxisAdd still turns about the object's own axes.
TweenHandle Rotate(Transform& transform, glm::vec3 eulerEnd, float duration,
                   RotateMode mode = RotateMode::Fast);

// Any value with + and * by a float (float, glm vectors), through a getter
// (called once, at the first played update) and a setter (every update). Both
// run only while target is alive, so they may capture plain pointers into the
// target's objects. The building block of the UI and audio modules' tweens.
template <class T>
TweenHandle To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
TweenHandle Float(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                  float end, float duration);
TweenHandle Vector3(TweenTarget target, std::function<glm::vec3()> getter,
                    std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);

// TweenManager::Current()->Kill(target, complete), for game code; 0 when no
// manager is installed (a shutdown), so it is safe in destructors.
int Kill(TweenTarget target, bool complete = false);

namespace detail {
// TweenManager::Current(), asserted to be installed.
TweenManager& Manager();
} // namespace detail

template <class T>
TweenHandle To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return detail::Manager().Add(target, duration,
                                 std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end));
}

} // namespace Tweens
} // namespace rr
