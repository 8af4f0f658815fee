#pragma once

// Design note: how UI rectangles relate to Transforms.
//
// UI objects are ordinary GameObjects; their Transform places them and the
// RectTransform adds a rectangle. The Canvas keeps its own Transform so that
// world units are screen pixels (its position is the screen's centre, its
// scale the canvas scale factor). A RectTransform's local position is its
// pivot's position relative to its parent's pivot, in the parent's canvas
// units, so the world position of any UI object is its pivot in screen pixels
// and plain Transform moves and tweens (a coin flying to the counter) work as
// they do for scene objects.
//
// Layout: the rect is worked out from the parent's rect, the anchors (a
// fraction of the parent's rect each corner is tied to), sizeDelta (what the
// rect adds to the anchors' span) and anchoredPosition (the pivot's offset
// from the anchors' reference point, the point at `pivot` within the anchors'
// span). Two ways to move an object — anchoredPosition and the Transform — are
// reconciled at each layout: whichever changed since the last layout wins
// (anchoredPosition if both did), and the other is rewritten from it. A parent
// that resizes keeps its children's anchoredPosition. Layout runs in the
// Canvas's Update and before drawing, and at once in Rect/GetWorldRect, so a
// Transform move shows in anchoredPosition after the next of those.
//
// A parent without a RectTransform counts as an empty rect at its origin.
// Rotations are not drawn: a rotated object draws as its bounding box.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace rr {

class Canvas;
class GameObject;
class Scene;
class Transform;

// An axis-aligned rectangle.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so a press on the border of two rects goes to the top one.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

class RectTransform final : public ComponentOf<RectTransform> {
public:
    // Fractions of the parent's rect (0, 0 bottom-left; 1, 1 top-right).
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // The point of this rect that anchoredPosition places and scale turns about.
    glm::vec2 pivot{0.5f};
    // Canvas units from the anchors' reference point to the pivot.
    glm::vec2 anchoredPosition{0.0f};
    // Size minus the anchors' span: the size itself when both anchors meet.
    glm::vec2 sizeDelta{100.0f};

    // A new active object with a RectTransform under parent (nullptr: a root).
    static RectTransform& Create(Scene& scene, std::string name, Transform* parent);

    // Sets both anchors; anchoredPosition and sizeDelta stay as they are.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Fills the parent exactly (anchors 0..1, no offsets).
    void Stretch();
    // Makes the rect this size with the current anchors and parent.
    void SetSize(glm::vec2 size);

    // The rect in this object's own canvas units, relative to its pivot
    // (Rect().min is -pivot * size). Applies the layout first.
    UiRect Rect();
    glm::vec2 Size() { return Rect().Size(); }
    // The rect in screen pixels (bottom-left origin), through the Transforms'
    // scales and positions. Applies the layout first.
    UiRect GetWorldRect();
    // The canvas this object is drawn by; nullptr when none is above it.
    Canvas* GetCanvas() const;

    // Used by the canvas walk: applies the layout against the parent's rect
    // (in the parent's own units) and returns this rect.
    UiRect LayoutIn(const UiRect& parentRect);
    // The parent's rect in its own units (a canvas's rect, a RectTransform's,
    // or an empty rect for a plain object); applies the parents' layout.
    static UiRect ParentRectOf(const GameObject& object);

    // Extra scale for drawing only (a pressed button's shrink); set by widgets.
    void SetVisualScale(float scale) { mVisualScale = scale; }
    float VisualScale() const { return mVisualScale; }

private:
    glm::vec2 mSyncedAnchored{0.0f};
    glm::vec2 mSyncedLocal{0.0f};
    bool mSynced = false;
    float mVisualScale = 1.0f;
};

} // namespace rr
