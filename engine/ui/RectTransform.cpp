/*
 * Works out UI rectangles from their parents' rects and keeps anchoredPosition and the Transform
 * in step. Rect climbs through ParentRectOf to a canvas or a parentless object, so the ancestors
 * are laid out before LayoutIn places this one. GetWorldRect depends on that order, because the
 * world matrix it reads is current only once those local positions are written.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>

namespace rr {

RectTransform& RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
    return scene.CreateGameObject(std::move(name), parent).AddComponent<RectTransform>();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSize(glm::vec2 size) {
    const glm::vec2 parentSize = ParentRectOf(GetGameObject()).Size();
    // Inverts the size sum in LayoutIn: under a 400-wide parent with anchors 0 and 1, asking for
    // 300 stores -100. The size still follows the parent if that resizes later.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

UiRect RectTransform::ParentRectOf(const GameObject& object) {
    GameObject* parent = object.Parent();
    if (parent == nullptr) {
        return {};
    }
    if (Canvas* canvas = parent->GetComponent<Canvas>()) {
        return canvas->LocalRect();
    }
    if (RectTransform* rect = parent->GetComponent<RectTransform>()) {
        return rect->Rect();
    }
    // Nothing to lay out against, but what lies above still places this
    // object's world matrix.
    ParentRectOf(*parent);
    return {};
}

UiRect RectTransform::Rect() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        return canvas->LocalRect();
    }
    return LayoutIn(ParentRectOf(GetGameObject()));
}

UiRect RectTransform::LayoutIn(const UiRect& parentRect) {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        return canvas->LocalRect();
    }
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 anchorSpanMin = parentRect.min + anchorMin * parentSize;
    const glm::vec2 anchorSpanMax = parentRect.min + anchorMax * parentSize;
    // With a parent from -200 to 200, anchors 0 and 1 and a pivot of 0.25, the reference is -100.
    const glm::vec2 reference = anchorSpanMin + (anchorSpanMax - anchorSpanMin) * pivot;

    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    const glm::vec2 localXY(local.x, local.y);
    // Whichever of the two moved since the last layout wins; see the design note.
    if (mSynced && anchoredPosition == mSyncedAnchored && localXY != mSyncedLocal) {
        anchoredPosition = localXY - reference;
    }
    const glm::vec2 placed = reference + anchoredPosition;
    if (placed != localXY) {
        transform.SetLocalPosition({placed.x, placed.y, local.z});
    }
    // Remembered after the write-back above, so the layout's own SetLocalPosition is not taken for
    // an outside move next time.
    mSyncedAnchored = anchoredPosition;
    mSyncedLocal = placed;
    mSynced = true;

    const glm::vec2 size = glm::max(anchorSpanMax - anchorSpanMin + sizeDelta, glm::vec2(0.0f));
    // Relative to the pivot: a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

UiRect RectTransform::GetWorldRect() {
    const UiRect local = Rect(); // lays out the parents (and the canvas's Transform) first
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    // Starts inside out so that the first corner sets both bounds; under rotation any of the four
    // corners can be the extreme one.
    UiRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner :
         {local.min, local.max, glm::vec2(local.min.x, local.max.y), glm::vec2(local.max.x, local.min.y)}) {
        const glm::vec2 point(world * glm::vec4(corner, 0.0f, 1.0f));
        out.min = glm::min(out.min, point);
        out.max = glm::max(out.max, point);
    }
    return out;
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

} // namespace rr
