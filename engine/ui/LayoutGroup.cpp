/*
 * Gathers the children to lay out, lets the derived group's Place position them through
 * PlaceChild, then fits its own height to what Place returned.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rr {

void LayoutGroup::Arrange() {
    RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    std::vector<RectTransform*> children;
    for (const auto& child : GetGameObject().Children()) {
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (child->ActiveSelf() && rect != nullptr) {
            children.push_back(rect);
        }
    }
    const glm::vec2 size = own->Size();
    const float contentHeight = Place(children, size.x - padding.left - padding.right);
    if (fitContent) {
        own->SetSize({size.x, padding.top + contentHeight + padding.bottom});
    }
}

void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 offset, glm::vec2 size) const {
    const glm::vec2 topLeft(padding.left + offset.x, -(padding.top + offset.y));
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.sizeDelta = size;
    // Offsets run down while canvas y runs up, hence the negated y: a 100 by 40 child with a
    // centred pivot, no offset and no padding lands at (50, -20).
    child.anchoredPosition = topLeft + glm::vec2(child.pivot.x * size.x, -(1.0f - child.pivot.y) * size.y);
}

} // namespace rr
