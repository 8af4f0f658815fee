/*
 * Shows a hand pressing on a car and sliding towards its back, again and again. MoveHand turns the
 * car's place into two points of this object's space, and HandLoop plays the slide between them
 * until StopTutor ends it. The points are taken once per MoveHand, so a car or camera that moves
 * later needs another call.
 */
#include "game/ui/Tutorial.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/ShowHide.h"

glm::vec3 Tutorial::LocalPointOf(glm::vec3 world) const {
    const rr::Camera* camera = rr::Camera::Main();
    if (camera == nullptr) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const rr::Transform& space = GetTransform();
    const glm::vec3 scale = space.LossyScale();
    // Undoes this object's position and scale: a screen x of 700 with the object at 540 and a
    // scale of 0.5 gives (700 - 540) / 0.5 = 320. Rotation is not taken into account.
    const glm::vec3 local = (glm::vec3(screen.x, screen.y, 0.0f) - space.Position()) / scale;
    return {local.x, local.y, 0.0f};
}

void Tutorial::Place(rr::GameObject& image, glm::vec3 local) {
    // The anchored position, not the Transform: a hidden hand is laid out
    // first when it shows, and the layout keeps the anchored position then.
    image.GetComponent<rr::RectTransform>()->anchoredPosition = glm::vec2(local);
}

void Tutorial::MoveHand() {
    isTutor = true;
    if (const rr::GameObject* target = car.Get()) {
        const rr::Transform& transform = target->GetTransform();
        mOriPos = LocalPointOf(transform.Position());
        // The offset is applied in the world before projecting, so the slide follows the car's
        // direction as the camera sees it.
        mEndPos = LocalPointOf(transform.Position() - transform.Forward() * kSlideLength);
    }
    if (rr::GameObject* image = hand.Get()) {
        Place(*image, mOriPos);
    }
    if (mMoveHandIE) {
        // An earlier loop is stopped first, or two loops would move the same hand.
        StopCoroutine(mMoveHandIE);
    }
    mMoveHandIE = StartCoroutine(HandLoop());
}

rr::Routine Tutorial::HandLoop() {
    while (isTutor) {
        rr::GameObject* image = hand.Get();
        if (image == nullptr) {
            co_return;
        }
        // The last slide left the hand at its end point, so each round puts it back before showing
        // it.
        Place(*image, mOriPos);
        image->SetActive(true);
        co_await rr::WaitForSeconds(0.5f);
        ShowHide::Set(handClick, true);
        co_await rr::UiTweens::AnchorPos(*image->GetComponent<rr::RectTransform>(), glm::vec2(mEndPos), 1.0f)
            .WaitForCompletion();
        ShowHide::Set(handClick, false);
        ShowHide::Set(hand, false);
        co_await rr::WaitForSeconds(1.0f);
    }
}

void Tutorial::StopTutor() {
    if (mMoveHandIE) {
        StopCoroutine(mMoveHandIE);
        mMoveHandIE = {};
    }
    if (rr::GameObject* image = hand.Get()) {
        // The slide is a tween apart from the coroutine that waits for it, so it is killed as
        // well.
        rr::Tweens::Kill(*image->GetComponent<rr::RectTransform>());
        image->SetActive(false);
    }
    isTutor = false;
}
