#pragma once

// Design note: dragging a list.
//
// The content (a RectTransform, usually with a layout group that fits its
// height) is a child of the viewport, its parent: a RectTransform with a
// RectMask, so rows scrolled out of it neither draw nor take presses. The
// scroll view moves the content's anchoredPosition along the enabled axes.
//
// Gestures. A press on the list itself (between rows) starts a gesture here;
// a press on a widget in a row (a button) goes to that widget, and UiInput
// hands the gesture over once the pointer has moved past dragThreshold along
// a scrolling axis: the widget lets go without a click and the list drags
// instead, so a tap clicks and a swipe scrolls. Dragging starts where the
// threshold was crossed, so the content never jumps.
//
// Ends. The content rests with its top-left corner at the viewport's when it
// is smaller than the viewport. Clamped stops it at the ends; Elastic lets a
// drag pull past an end against a growing resistance and springs back
// (elasticity seconds) once released. With inertia a release keeps the drag's
// speed, which decays by decelerationRate per second, until a press anywhere
// on the list holds it. Motion runs on real
// time, so a paused game still scrolls.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace rr {

class ScrollView final : public ComponentOf<ScrollView, Selectable> {
public:
    enum class Movement { Clamped, Elastic };

    Ref<RectTransform> content; // found on waking as a descendant named "Content" when unset
    bool horizontal = false;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float dragThreshold = 20.0f; // canvas units before a drag scrolls

    // A list keeps its look while held or locked.
    ScrollView();

    // Puts the content back at its start (top-left) and stops it.
    void ScrollToStart();
    bool IsDragging() const { return mDragging; }
    // The nearest enabled, interactable scroll view above pressed's object if
    // the pointer has moved from pressAt to at past its threshold; else nullptr.
    static ScrollView* ClaimingDrag(const Selectable& pressed, glm::vec2 pressAt, glm::vec2 at);

    void OnUiPress(glm::vec2 screen) override;
    void OnUiDrag(glm::vec2 screen, bool over) override;
    void OnUiRelease(glm::vec2 screen, bool over) override;
    void Update() override;

protected:
    void Wire() override;

private:
    glm::vec2 Axes() const;
    glm::vec2 PixelsPerUnit() const;
    bool PassedThreshold(glm::vec2 from, glm::vec2 to) const;
    RectTransform* Viewport() const;
    // A gesture the UI owns is held over the viewport.
    bool HeldOver() const;
    // The viewport's rect and the content's, both in the viewport's units.
    UiRect ViewRect() const;
    UiRect ContentRect() const;
    // How far the content, moved by move, must shift back to sit in bounds.
    glm::vec2 OffsetToBounds(glm::vec2 move) const;
    // The next position of a released content (spring back, inertia).
    glm::vec2 Settle(glm::vec2 position, float deltaTime);
    void MoveContent(glm::vec2 position);

    bool mDragging = false;
    glm::vec2 mPressAt{0.0f};
    glm::vec2 mDragFrom{0.0f};
    glm::vec2 mContentFrom{0.0f};
    glm::vec2 mLastPosition{0.0f};
    glm::vec2 mVelocity{0.0f};
};

} // namespace rr
