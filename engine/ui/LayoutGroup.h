#pragma once

// Design note: how layout groups place their children.
//
// A layout group owns the rects of its object's direct children: the active
// children with a RectTransform, in sibling order (inactive ones are skipped
// and leave no gap). Each is anchored to the group's top-left corner and
// given its place and size; its own pivot is kept, so what sits under it
// stays where it was inside it. With fitContent the group then sizes its own
// rect's height to hold them all, padding included, which is the extent a
// scroll view scrolls over. The canvas walk arranges a group just before it
// lays the group's rect out, so a child added, hidden or resized shows in the
// same frame's drawing and hit testing. A group's children are placed by the
// group only: a Transform move of one is undone at the next arrangement.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace rr {

class RectTransform;

// Canvas units kept free inside each edge of the group's rect.
struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    bool fitContent = true; // size the group's height to its children

    // Places the children and, with fitContent, sizes the group. Main thread;
    // the canvas walk calls it, and a scroll view before it reads the extent.
    void Arrange();

protected:
    // Places children inside a rect of innerWidth starting at the top-left
    // corner inside the padding; returns the height they take.
    virtual float Place(const std::vector<RectTransform*>& children, float innerWidth) = 0;
    // Puts child with its top-left corner at offset (x right, y down) from the
    // group's top-left corner inside the padding, at size.
    void PlaceChild(RectTransform& child, glm::vec2 offset, glm::vec2 size) const;
};

} // namespace rr
