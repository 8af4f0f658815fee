/*
 * Moves a content rect inside its viewport by drag, fling and spring-back. The pointer handlers
 * place the content directly while a drag lasts; Update only samples its speed then, and after the
 * release lets Settle choose each next position. Both paths take their limits from OffsetToBounds,
 * which measures the shift that brings the content back in range. The helpers that read the
 * viewport or content rely on their callers having checked that content is set.
 */
#include "engine/ui/ScrollView.h"

#include "engine/input/PointerRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// Below this many canvas units per second a fling has stopped.
constexpr float kRestSpeed = 1.0f;
// Closer than this to its bound, a spring-back has arrived.
constexpr float kRestDistance = 0.5f;

// The resistance of an elastic end: the pull shows less the farther it goes,
// never more than one viewport.
float RubberBand(float overStretch, float viewSize) {
    // Pulled 200 units past the end of a 400-unit view, pull is 0.275 and about 86 units show.
    const float pull = std::abs(overStretch) * 0.55f / std::max(viewSize, 1.0f);
    return std::copysign((1.0f - 1.0f / (pull + 1.0f)) * viewSize, overStretch);
}

// A critically damped spring towards target that arrives in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor lets an elasticity of 0 through without dividing by zero.
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * deltaTime;
    // Approximates exp(-x). The divisor grows faster than 1 + x, so from rest even a long frame
    // moves towards the target without passing it.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

ScrollView::ScrollView() {
    // Copied at construction, so a later change of normalTint does not reach these two.
    pressedTint = normalTint;
    disabledTint = normalTint;
}

void ScrollView::Wire() {
    Remap(content);
    if (!content) {
        if (GameObject* part = FindPart("Content")) {
            content = part->GetComponent<RectTransform>();
        }
    }
}

glm::vec2 ScrollView::Axes() const {
    return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
}

glm::vec2 ScrollView::PixelsPerUnit() const {
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    // The lengths of the matrix's x and y axes are the scale; the floor keeps a zero scale from
    // dividing by zero in the callers.
    return glm::max(glm::vec2(glm::length(glm::vec2(world[0])), glm::length(glm::vec2(world[1]))),
                    glm::vec2(1e-6f));
}

bool ScrollView::PassedThreshold(glm::vec2 from, glm::vec2 to) const {
    // Axes drops movement along a locked axis, so a sideways swipe never starts a vertical list.
    // At 2 pixels per unit, a threshold of 20 needs more than 40 pixels.
    return glm::length(Axes() * (to - from) / PixelsPerUnit()) > dragThreshold;
}

RectTransform* ScrollView::Viewport() const {
    GameObject* parent = content->GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

UiRect ScrollView::ViewRect() const {
    RectTransform* viewport = Viewport();
    return viewport != nullptr ? viewport->Rect() : UiRect{};
}

bool ScrollView::HeldOver() const {
    const PointerRouter* router = PointerRouter::Current();
    RectTransform* viewport = Viewport();
    return router != nullptr && viewport != nullptr && router->UiOwnsGesture() &&
           viewport->GetWorldRect().Contains(router->Position());
}

UiRect ScrollView::ContentRect() const {
    // Rows added or hidden since the last canvas walk would otherwise leave an outdated height in
    // the bounds.
    if (auto* group = content->GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
        group->Arrange();
    }
    const UiRect rect = content->Rect();
    // Read after Rect(), whose layout may rewrite the local position. Adding it turns the
    // pivot-relative rect into the units ViewRect uses.
    const glm::vec2 pivot(content->GetTransform().LocalPosition());
    return {rect.min + pivot, rect.max + pivot};
}

glm::vec2 ScrollView::OffsetToBounds(glm::vec2 move) const {
    const UiRect view = ViewRect();
    UiRect moved = ContentRect();
    moved.min += move;
    moved.max += move;
    glm::vec2 offset(0.0f);
    // x rests at the left edge, y at the top one.
    if (horizontal) {
        if (moved.Size().x <= view.Size().x || moved.min.x > view.min.x) {
            offset.x = view.min.x - moved.min.x;
        } else if (moved.max.x < view.max.x) {
            offset.x = view.max.x - moved.max.x;
        }
    }
    if (vertical) {
        // Content no taller than the view takes this branch and is pinned to the top. With a view
        // from -300 to 0 and content from -250 to 250, the other branch sees a 50-unit gap below
        // and gives -50.
        if (moved.Size().y <= view.Size().y || moved.max.y < view.max.y) {
            offset.y = view.max.y - moved.max.y;
        } else if (moved.min.y > view.min.y) {
            offset.y = view.min.y - moved.min.y;
        }
    }
    return offset;
}

void ScrollView::MoveContent(glm::vec2 position) {
    if (content->anchoredPosition != position) {
        content->anchoredPosition = position;
    }
}

void ScrollView::ScrollToStart() {
    if (!content) {
        return;
    }
    const UiRect view = ViewRect();
    const UiRect rect = ContentRect();
    MoveContent(content->anchoredPosition +
                Axes() * glm::vec2(view.min.x - rect.min.x, view.max.y - rect.max.y));
    mVelocity = glm::vec2(0.0f);
    // Moved along with the content so that a drag's next speed sample does not count this jump.
    mLastPosition = content->anchoredPosition;
}

ScrollView* ScrollView::ClaimingDrag(const Selectable& pressed, glm::vec2 pressAt, glm::vec2 at) {
    for (GameObject* object = pressed.GetGameObject().Parent(); object != nullptr;
         object = object->Parent()) {
        if (auto* scroll = object->GetComponent<ScrollView>();
            scroll != nullptr && scroll->IsActiveAndEnabled()) {
            // The nearest enabled view decides alone: if it is locked or its threshold is not
            // passed, no outer view is asked.
            return scroll->IsInteractable() && scroll->content && scroll->PassedThreshold(pressAt, at)
                       ? scroll
                       : nullptr;
        }
        if (object->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

void ScrollView::OnUiPress(glm::vec2 screen) {
    Selectable::OnUiPress(screen);
    mPressAt = screen;
    mDragging = false;
}

void ScrollView::OnUiDrag(glm::vec2 screen, bool over) {
    Selectable::OnUiDrag(screen, over);
    // The base press sets mPressed only when the list is interactable, so a locked one ignores the
    // drag.
    if (!mPressed || !content) {
        return;
    }
    if (!mDragging) {
        if (!PassedThreshold(mPressAt, screen)) {
            return;
        }
        mDragging = true;
        mDragFrom = screen;
        mContentFrom = content->anchoredPosition;
        mLastPosition = mContentFrom;
    }
    // Computed from the drag's start, not added up per event, so pulling past an end and returning
    // retraces the same path.
    glm::vec2 position = mContentFrom + Axes() * (screen - mDragFrom) / PixelsPerUnit();
    const glm::vec2 offset = OffsetToBounds(position - content->anchoredPosition);
    position += offset;
    if (movementType == Movement::Elastic) {
        const glm::vec2 viewSize = ViewRect().Size();
        // The offset has already clamped the position; this gives part of the overshoot back. At
        // 40 units past the end of a 400-unit view, offset is -40 and the content ends about 21
        // past.
        position -= glm::vec2(RubberBand(offset.x, viewSize.x), RubberBand(offset.y, viewSize.y));
    }
    MoveContent(position);
}

void ScrollView::OnUiRelease(glm::vec2 screen, bool over) {
    Selectable::OnUiRelease(screen, over);
    mDragging = false;
}

void ScrollView::Update() {
    const float deltaTime = Time::UnscaledDeltaTime();
    if (!content || deltaTime <= 0.0f) {
        return;
    }
    const glm::vec2 position = content->anchoredPosition;
    if (mDragging) {
        if (inertia) {
            const glm::vec2 speed = (position - mLastPosition) / deltaTime;
            // Smooths the speed over several frames: a 0.02 s frame blends in a fifth of the new
            // sample. Holding still before letting go feeds in zeros, so the fling fades.
            mVelocity = glm::mix(mVelocity, speed, std::min(deltaTime * 10.0f, 1.0f));
        }
        mLastPosition = position;
        return;
    }
    if (HeldOver()) {
        mVelocity = glm::vec2(0.0f); // a finger on a moving list stops it, even on a row's button
    }
    const glm::vec2 next = Settle(position, deltaTime);
    MoveContent(next);
    mLastPosition = next;
}

glm::vec2 ScrollView::Settle(glm::vec2 position, float deltaTime) {
    const glm::vec2 offset = OffsetToBounds(glm::vec2(0.0f));
    glm::vec2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
        if (Axes()[axis] == 0.0f) {
            mVelocity[axis] = 0.0f;
        } else if (movementType == Movement::Elastic && offset[axis] != 0.0f) {
            const float target = position[axis] + offset[axis];
            // The fling's velocity feeds the spring, so content that crosses an end at speed slows
            // and returns without a jolt.
            next[axis] = SmoothDamp(position[axis], target, mVelocity[axis], elasticity, deltaTime);
            if (std::abs(next[axis] - target) < kRestDistance) {
                next[axis] = target;
                mVelocity[axis] = 0.0f;
            }
        } else if (inertia) {
            // Raising to the frame time makes the decay independent of frame rate: at 0.135, 1000
            // units per second falls to 135 after one second.
            mVelocity[axis] *= std::pow(decelerationRate, deltaTime);
            if (std::abs(mVelocity[axis]) < kRestSpeed) {
                mVelocity[axis] = 0.0f;
            }
            next[axis] += mVelocity[axis] * deltaTime;
        } else {
            mVelocity[axis] = 0.0f;
        }
    }
    if (movementType == Movement::Clamped) {
        const glm::vec2 clamp = OffsetToBounds(next - position);
        next += clamp;
        // Stops only the axes that were corrected: a clamp of (0, -12) clears the y velocity and
        // keeps x.
        mVelocity = glm::mix(mVelocity, glm::vec2(0.0f), glm::notEqual(clamp, glm::vec2(0.0f)));
    }
    return next;
}

} // namespace rr
