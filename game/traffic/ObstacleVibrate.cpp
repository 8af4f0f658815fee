#include "game/traffic/ObstacleVibrate.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "game/core/MotionSettings.h"

void ObstacleVibrate::AnimObs() {
    StartCoroutine(Rock());
}

rr::Routine ObstacleVibrate::Rock() {
    if (isVibarte || MotionSettings::reduced) {
        co_return;
    }
    isVibarte = true;
    rr::Transform& transform = GetTransform();
    co_await rr::Tweens::LocalRotate(transform, transform.LocalEulerAngles() + glm::vec3(-10.0f, 0.0f, 0.0f),
                                     0.1f)
        .WaitForCompletion();
    co_await rr::Tweens::LocalRotate(transform, transform.LocalEulerAngles() + glm::vec3(10.0f, 0.0f, 0.0f),
                                     0.1f)
        .WaitForCompletion();
    isVibarte = false;
}
