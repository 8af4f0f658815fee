/*
 * Tips the obstacle by -10 degrees about x and back in two tweens of 0.1 s, holding `isVibarte`
 * throughout so that a second rock cannot start in between.
 */
#include "game/traffic/ObstacleVibrate.h"

#include "engine/scene/Transform.h"
#include "engine/timing/Waits.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "game/core/MotionSettings.h"

void ObstacleVibrate::AnimObs() {
    StartCoroutine(Rock());
}

rr::Routine ObstacleVibrate::Rock() {
    if (isVibarte) {
        co_return;
    }
    isVibarte = true;
    if (MotionSettings::reduced) {
        // The rock's time still passes, so hits during it are dropped alike.
        co_await rr::WaitForSeconds(0.2f);
        isVibarte = false;
        co_return;
    }
    rr::Transform& transform = GetTransform();
    co_await rr::Tweens::LocalRotate(transform, transform.LocalEulerAngles() + glm::vec3(-10.0f, 0.0f, 0.0f),
                                     0.1f)
        .SetEase(rr::Ease::OutQuad)
        .WaitForCompletion();
    // Reads the attitude again, now tilted: from 0 the first tween ends at -10, and adding 10
    // returns it to 0. An overlapping rock would start from a tilted attitude.
    co_await rr::Tweens::LocalRotate(transform, transform.LocalEulerAngles() + glm::vec3(10.0f, 0.0f, 0.0f),
                                     0.1f)
        .SetEase(rr::Ease::OutBack)
        .WaitForCompletion();
    isVibarte = false;
}
